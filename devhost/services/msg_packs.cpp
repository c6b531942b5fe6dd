/*
 * Builds message packs and their elements on data bags. An element's setters store their values
 * under fixed keys, and GetData hands the bag out, so that other code can read or fill an element
 * without its typed methods. A pack keeps its elements in order, each with its kind, and a head
 * bag from which the functions of Util::Msg take the time and the random number.
 */
#include "devhost/services/msg_packs.h"

#include "devhost/libs/faults.h"
#include "devhost/libs/hash.h"
#include "host/loop.h"

namespace devhost {
namespace {

// An element keeps all that it is given in its data bag, where the host reads it.
template <class I>
class MsgElement : public CComObjectRoot, public IDispatchImpl<I> {
 public:
  COM_MAP(I);

  STDMETHODIMP GetData(IZQData** data) override { return m_data.HandOut(data); }

 protected:
  template <class T>
  HRESULT Keep(LPCSTR key, const T& value) {
    m_data.Set(key, value);
    return S_OK;
  }

  // The const fixes which bag the element has, not what is in it: Keep still sets values there.
  const Bag m_data = Bag::Create();
};

struct TextElement : MsgElement<IZQTextElement> {
  STDMETHODIMP SetText(LPCWSTR text) override { return Keep("strText", text); }
  STDMETHODIMP GetText(BSTR* text) override { return Give(text, m_data.GetString("strText")); }
};

struct FileElement : MsgElement<IZQFileElement> {
  STDMETHODIMP SetPath(LPCWSTR path) override { return Keep("strPath", path); }
  STDMETHODIMP GetPath(BSTR* path) override { return Give(path, m_data.GetString("strPath")); }
};

struct CustomElement : MsgElement<IZQCustomElement> {
  STDMETHODIMP SetFrameInfo(REFCLSID frameClass, LPCWSTR pluginName, IZQData* info) override {
    // The frame class stored here is the one that Messages passes to OnFrameCreate when it shows
    // the element.
    m_data.Set("guidFrame", frameClass).Set("strPlugin", pluginName);
    return Keep("pInfoData", info);
  }
  STDMETHODIMP SetCustomData(IZQData* data) override { return Keep("pCustomData", data); }
};

struct StructMsgElement : MsgElement<IZQStructMsgElement> {
  STDMETHODIMP SetXml(IZQBuffer* xml, BOOL) override { return Keep("bufXml", xml); }
  // A BOOL is an int, so the comparison makes a plain bool of it: 2 is kept as true.
  STDMETHODIMP SetCompressed(BOOL on) override { return Keep("bCompressed", on != FALSE); }
};

CComPtr<IZQMsgElement> NewMsgElement(MsgElementKind kind) {
  switch (kind) {
    case MsgElementKind::Text:
      return Make<TextElement>();
    case MsgElementKind::File:
      return Make<FileElement>();
    case MsgElementKind::Custom:
      return Make<CustomElement>();
    case MsgElementKind::Structured:
      return Make<StructMsgElement>();
  }
  // Reached for a value outside the enumeration. InsertElement turns the null into E_INVALIDARG.
  return nullptr;
}

// Never 0, which stands for none.
DWORD NewMsgRandom() {
  // Starting at 0 makes the loop draw at least once. It draws again only when all four bytes come
  // out 0.
  DWORD random = 0;
  while (random == 0) memcpy(&random, RandomBytes(sizeof random).data(), sizeof random);
  return random;
}

class MsgPack : public CComObjectRoot, public IDispatchImpl<IZQMsgPack> {
 public:
  COM_MAP(IZQMsgPack);

  // Replaces the whole head, so the default time and random number are lost unless the new one has
  // its own. A null is refused, and the old head stays.
  STDMETHODIMP SetHead(IZQData* head) override { return head ? Give(&m_head, head) : E_POINTER; }
  STDMETHODIMP GetHead(IZQData** head) override { return m_head.HandOut(head); }

  STDMETHODIMP InsertElement(UINT index, MsgElementKind kind, REFIID iid, void** out) override {
    if (Fails("msgpack.element")) return E_FAIL;
    const auto element = NewMsgElement(kind);
    // An index equal to the count appends: with 3 elements, 0 to 3 are accepted and 4 is not.
    if (!element || index > m_elements.size()) return E_INVALIDARG;
    const HRESULT hr = element->QueryInterface(iid, out);
    // The element joins the pack only after it has given the interface asked for, so a failed call
    // leaves the pack unchanged.
    if (SUCCEEDED(hr)) m_elements.emplace(m_elements.begin() + index, kind, element);
    return hr;
  }
  STDMETHODIMP AppendElement(MsgElementKind kind, REFIID iid, void** out) override {
    return InsertElement(static_cast<UINT>(m_elements.size()), kind, iid, out);
  }
  STDMETHODIMP GetElementCount(UINT* count) override { return Give(count, m_elements.size()); }
  STDMETHODIMP GetElementKind(UINT index, MsgElementKind* kind) override {
    return index < m_elements.size() ? Give(kind, m_elements[index].first) : E_INVALIDARG;
  }
  STDMETHODIMP GetElement(UINT index, REFIID iid, void** out) override {
    if (index >= m_elements.size()) return E_INVALIDARG;
    // Fails when the element lacks the interface, so callers can tell the kinds apart by asking.
    return m_elements[index].second->QueryInterface(iid, out);
  }
  STDMETHODIMP RemoveElement(UINT index) override {
    // Messages empties a pack by removing index 0 until this fails.
    if (index >= m_elements.size()) return E_INVALIDARG;
    m_elements.erase(m_elements.begin() + index);
    return S_OK;
  }

 private:
  Bag m_head =
      Bag::Create().Set("dwTime", Util::Time::GetRegulatedTime()).Set("dwRandom", NewMsgRandom());
  std::vector<std::pair<MsgElementKind, CComPtr<IZQMsgElement>>> m_elements;
};

}  // namespace

CComPtr<IZQMsgPack> NewMsgPack() { return Make<MsgPack>(); }

Bag HeadOf(IZQMsgPack* pack) {
  Bag head;
  if (pack) pack->GetHead(head.Put());
  return head;
}

}  // namespace devhost

namespace Util::Msg {

using devhost::HeadOf;

CComPtr<IZQMsgPack> CreateMsgPack() {
  return devhost::Fails("msgpack.create") ? nullptr : devhost::NewMsgPack();
}

int64_t GetMsgTime(IZQMsgPack* pack) { return HeadOf(pack).GetInt64("dwTime"); }

// Relies on HeadOf giving the pack's own head: in a copy the new time would be lost.
void SetMsgTime(IZQMsgPack* pack, int64_t time) { HeadOf(pack).Set("dwTime", time); }

DWORD GetMsgRand32(IZQMsgPack* pack) { return HeadOf(pack).GetDWord("dwRandom"); }

}  // namespace Util::Msg
