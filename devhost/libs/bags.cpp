/*
 * Implements the buffers, arrays and bags that the host and the plug-in exchange, and the Util
 * helpers that work on them. Arrays and bags store their contents as Value variants; setters
 * choose the kind held, and getters go through Read, which succeeds only for that same kind. Host
 * code reaches the containers directly through MembersOf and ElementsOf, past the COM interface.
 * Helpers that get a null bag count the call, and the host reports the total when it unloads.
 */
#include "devhost/libs/bags.h"

#include <atomic>

#include "devhost/core.h"
#include "devhost/libs/xml.h"

namespace devhost {
namespace {

// A missing value and one of another kind both give E_FAIL. Nothing is converted, so asking for a
// number as a string fails.
template <class Kind, class Out>
HRESULT Read(const Value* value, Out* out) {
  const Kind* held = value ? std::get_if<Kind>(value) : nullptr;
  if (!held) return E_FAIL;
  // Chosen at compile time: a kind that has a HandOut for this output passes itself on through it,
  // and the others go through Give.
  if constexpr (requires { held->HandOut(out); }) {
    return held->HandOut(out);
  } else {
    return Give(out, *held);
  }
}

class BufferObject : public CComObjectRoot, public IDispatchImpl<IZQBuffer> {
 public:
  COM_MAP(IZQBuffer, IDispatch);

  STDMETHODIMP_(const BYTE*) GetData() override {
    return reinterpret_cast<const BYTE*>(m_bytes.data());
  }
  STDMETHODIMP_(UINT) GetLength() override { return static_cast<UINT>(m_bytes.size()); }
  STDMETHODIMP Write(const void* data, UINT length) override {
    // Replaces the whole content rather than appending. A pointer obtained from GetData earlier
    // must not be used after this.
    m_bytes.assign(static_cast<const char*>(data), length);
    return S_OK;
  }

 private:
  std::string m_bytes;
};

class ArrayObject : public CComObjectRoot, public IDispatchImpl<IZQArray> {
 public:
  COM_MAP(IZQArray, IDispatch);

  STDMETHODIMP GetStringAt(UINT i, BSTR* out) override { return Read<CZQStringW>(At(i), out); }
  STDMETHODIMP GetBytesAt(UINT i, IZQBuffer** out) override { return Read<Buffer>(At(i), out); }
  STDMETHODIMP GetBagAt(UINT i, IZQData** out) override { return Read<Bag>(At(i), out); }
  STDMETHODIMP GetCount(UINT* count) override { return Give(count, elements.size()); }
  STDMETHODIMP AppendString(LPCWSTR value) override { return Append(CZQStringW(value)); }
  STDMETHODIMP AppendBytes(IZQBuffer* value) override { return Append(Buffer(value)); }
  STDMETHODIMP AppendBag(IZQData* value) override { return Append(Bag(value)); }

  std::vector<Value> elements;

 private:
  // An index past the end gives null, which Read turns into E_FAIL.
  const Value* At(UINT index) const { return index < elements.size() ? &elements[index] : nullptr; }
  HRESULT Append(Value value) {
    elements.push_back(std::move(value));
    return S_OK;
  }
};

// Integers of every width, booleans and pointer values share one kind, uint64_t, so a number set
// with SetWord can be read with GetDWord or GetInt64. A key holds one value, and setting it again
// replaces both the value and its kind.
class BagObject : public CComObjectRoot, public IDispatchImpl<IZQData> {
 public:
  COM_MAP(IZQData, IZQDataRead, IDispatch);

  STDMETHODIMP GetBool(LPCSTR key, BOOL* out) override { return Number(key, out); }
  STDMETHODIMP GetByte(LPCSTR key, BYTE* out) override { return Number(key, out); }
  STDMETHODIMP GetWord(LPCSTR key, WORD* out) override { return Number(key, out); }
  STDMETHODIMP GetDWord(LPCSTR key, DWORD* out) override { return Number(key, out); }
  STDMETHODIMP GetInt(LPCSTR key, int* out) override { return Number(key, out); }
  STDMETHODIMP GetUInt64(LPCSTR key, uint64_t* out) override { return Number(key, out); }
  STDMETHODIMP GetInt64(LPCSTR key, int64_t* out) override { return Number(key, out); }
  STDMETHODIMP GetPointerValue(LPCSTR key, uintptr_t* out) override { return Number(key, out); }
  STDMETHODIMP GetString(LPCSTR key, BSTR* out) override { return Read<CZQStringW>(At(key), out); }
  STDMETHODIMP GetGuid(LPCSTR key, GUID* out) override { return Read<GUID>(At(key), out); }
  STDMETHODIMP GetBytes(LPCSTR key, IZQBuffer** out) override { return Read<Buffer>(At(key), out); }
  STDMETHODIMP GetBag(LPCSTR key, IZQData** out) override { return Read<Bag>(At(key), out); }
  STDMETHODIMP GetArray(LPCSTR key, IZQArray** out) override { return Read<Array>(At(key), out); }
  STDMETHODIMP GetInterface(LPCSTR key, REFIID iid, void** out) override {
    CComPtr<IUnknown> object;
    const HRESULT hr = Read<CComPtr<IUnknown>>(At(key), &object);
    // The object is stored as plain IUnknown, so the caller's interface is asked for here, and the
    // call fails if the object lacks it.
    return FAILED(hr) ? hr : object->QueryInterface(iid, out);
  }
  STDMETHODIMP CopyTo(IZQData* target) override {
    if (!target) return E_POINTER;
    // Merges: keys that both bags have are overwritten in the target, and its other keys stay.
    for (const auto& [key, value] : members) MembersOf(target)[key] = value;
    return S_OK;
  }

  // Any nonzero BOOL is stored as 1.
  STDMETHODIMP SetBool(LPCSTR key, BOOL value) override { return SetUInt64(key, value != FALSE); }
  STDMETHODIMP SetWord(LPCSTR key, WORD value) override { return SetUInt64(key, value); }
  STDMETHODIMP SetDWord(LPCSTR key, DWORD value) override { return SetUInt64(key, value); }
  // A negative value is sign-extended on its way to 64 bits, so -1 is stored as 2^64 - 1, the same
  // as through SetInt64.
  STDMETHODIMP SetInt(LPCSTR key, int value) override { return SetUInt64(key, value); }
  STDMETHODIMP SetInt64(LPCSTR key, int64_t value) override { return SetUInt64(key, value); }
  STDMETHODIMP SetUInt64(LPCSTR key, uint64_t value) override { return Store(key, value); }
  STDMETHODIMP SetString(LPCSTR key, LPCWSTR text) override { return Store(key, FromBstr(text)); }
  STDMETHODIMP SetGuid(LPCSTR key, REFGUID value) override { return Store(key, value); }
  STDMETHODIMP SetBytes(LPCSTR key, IZQBuffer* value) override { return Share<Buffer>(key, value); }
  STDMETHODIMP SetBag(LPCSTR key, IZQData* value) override { return Share<Bag>(key, value); }
  STDMETHODIMP SetArray(LPCSTR key, IZQArray* value) override { return Share<Array>(key, value); }
  STDMETHODIMP SetInterface(LPCSTR key, IUnknown* value) override {
    return Share<CComPtr<IUnknown>>(key, value);
  }

  Members members;

 private:
  const Value* At(LPCSTR key) const {
    const auto member = members.find(key);
    return member == members.end() ? nullptr : &member->second;
  }
  template <class Out>
  HRESULT Number(LPCSTR key, Out* out) const {
    return Read<uint64_t>(At(key), out);
  }
  HRESULT Store(LPCSTR key, Value value) {
    members[key] = std::move(value);
    return S_OK;
  }
  // Setting null removes the key, so HasField then says FALSE and the getter fails, instead of
  // finding a null handle. The kind is named explicitly so that the pointer is stored as this
  // handle and no other.
  template <class Handle, class Interface>
  HRESULT Share(LPCSTR key, Interface* object) {
    if (object) return Store(key, Value(std::in_place_type<Handle>, object));
    members.erase(key);
    return S_OK;
  }
};

// Attributes become members, and children are grouped by name into arrays of bags, even when there
// is just one. For <a x="1"><b/><b/></a> the bag gets x and an array b of two empty bags; the name
// of the root itself isn't kept.
void FillFromXml(const XmlNode& node, const Bag& bag) {
  for (const auto& [name, value] : node.attributes) {
    bag.Set(Util::Convert::Utf8FromWS(name).c_str(), value);
  }
  for (const XmlNode& child : node.children) {
    const std::string key = Util::Convert::Utf8FromWS(child.name);
    // Only the first child of a name makes the array; later ones are appended to it in document
    // order.
    if (!bag.GetArray(key.c_str())) bag.Set(key.c_str(), Array::Create());
    const Bag element = Bag::Create();
    FillFromXml(child, element);
    bag.GetArray(key.c_str()).Append(element);
  }
}

std::atomic<size_t> g_nullBagCalls = 0;

}  // namespace

// Reads and resets the count in one step, so that the next host in the same process starts from
// zero.
size_t TakeNullBagCalls() { return g_nullBagCalls.exchange(0); }

// The cast is unchecked: the bag must be non-null and made by CreateZQData, since another
// implementation of IZQData would be read as if it had this layout. The same holds for ElementsOf
// and CreateZQArray.
Members& MembersOf(IZQData* bag) { return static_cast<BagObject*>(bag)->members; }

std::vector<Value>& ElementsOf(IZQArray* array) {
  return static_cast<ArrayObject*>(array)->elements;
}

}  // namespace devhost

using devhost::MembersOf;

BOOL Util::Data::CreateZQData(IZQData** bag) {
  return SUCCEEDED(Make<devhost::BagObject>().CopyTo(bag));
}

BOOL Util::Data::CreateZQArray(IZQArray** array) {
  return SUCCEEDED(Make<devhost::ArrayObject>().CopyTo(array));
}

BOOL Util::Data::CreateZQBuffer(IZQBuffer** buffer) {
  return SUCCEEDED(Make<devhost::BufferObject>().CopyTo(buffer));
}

BOOL Util::Data::HasField(IZQData* bag, LPCSTR key) {
  if (!bag) {
    ++devhost::g_nullBagCalls;
    return FALSE;
  }
  return MembersOf(bag).contains(key);
}

BOOL Util::Data::CopyZQDataField(IZQData* from, IZQData* to, LPCSTR key, LPCSTR newKey) {
  if (!from || !to) {
    ++devhost::g_nullBagCalls;
    return FALSE;
  }
  // Checked first because indexing below would add the missing key to the source. The target is
  // left as it was.
  if (!HasField(from, key)) return FALSE;
  MembersOf(to)[newKey] = MembersOf(from)[key];
  return TRUE;
}

void Util::Convert::ConvertZQDataStringBundle(IZQData* bag) {
  // Text that starts with @ names a string resource: @IDS_PLUGIN_NAME is replaced by the string
  // found for IDS_PLUGIN_NAME. Other values are left alone, and bags nested inside this one aren't
  // visited.
  for (auto& [key, value] : MembersOf(bag)) {
    auto* text = std::get_if<CZQStringW>(&value);
    if (text && text->View().starts_with(L'@')) {
      *text = ZQLoadString(text->Mid(1), devhost::kPluginName);
    }
  }
}

BOOL Util::Convert::ConvertXMLStrToZQData(LPCWSTR xml, IZQData* bag) {
  const auto root = devhost::ParseXml(CZQStringW(xml));
  // Text that doesn't parse leaves the bag untouched and gives FALSE. Filling a bag that already
  // has an array of a child's name adds to that array.
  if (root) devhost::FillFromXml(*root, bag);
  return root && bag;
}
