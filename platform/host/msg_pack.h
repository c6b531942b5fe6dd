// A chat message as the host keeps it: a head bag and a row of elements.
#pragma once

#include "atl/com_ptr.h"
#include "host/data.h"

enum class MsgElementKind : BYTE { Text = 1, File = 4, Custom = 7, Structured = 20 };

// "dwShowType" of a message whose body is a plug-in's frame.
inline constexpr DWORD kShowTypeFrame = 23;

// The head holds "dwTime" and "dwRandom", and "pCustomData" once the server has confirmed the
// message. To change it, give the pack a changed copy.
struct IZQMsgPack : IDispatch {
  RESERVED_SLOTS(7, 2);
  STDMETHOD(SetHead)(IZQData* head) PURE;
  STDMETHOD(GetHead)(IZQData** head) PURE;
  RESERVED_SLOTS(11, 3);
  STDMETHOD(InsertElement)(UINT index, MsgElementKind kind, REFIID iid, void** element) PURE;
  STDMETHOD(AppendElement)(MsgElementKind kind, REFIID iid, void** element) PURE;
  STDMETHOD(GetElementCount)(UINT* count) PURE;
  STDMETHOD(GetElementKind)(UINT index, MsgElementKind* kind) PURE;
  STDMETHOD(GetElement)(UINT index, REFIID iid, void** element) PURE;
  STDMETHOD(RemoveElement)(UINT index) PURE;
};
DECLARE_IID(IZQMsgPack, "A1A62363-EF82-4038-8CAF-2069EAF7C065");

struct IZQMsgElement : IDispatch {
  RESERVED_SLOTS(7, 1);
  STDMETHOD(GetData)(IZQData** data) PURE;
  RESERVED_SLOTS(9, 4);
};

struct IZQTextElement : IZQMsgElement {
  static constexpr MsgElementKind kKind = MsgElementKind::Text;

  STDMETHOD(SetText)(LPCWSTR text) PURE;
  STDMETHOD(GetText)(BSTR* text) PURE;
};
DECLARE_IID(IZQTextElement, "5F2797E6-BBEF-4497-A90D-765CB24D082A");

struct IZQFileElement : IZQMsgElement {
  static constexpr MsgElementKind kKind = MsgElementKind::File;

  STDMETHOD(SetPath)(LPCWSTR path) PURE;
  STDMETHOD(GetPath)(BSTR* path) PURE;
};
DECLARE_IID(IZQFileElement, "AFECA420-E390-4CC7-A0A8-5DDD74D330F1");

// A frame that a plug-in fills. The two bags come back to IWBRichFrameExt::OnFrameCreate as
// "pInfoData" and "pCustomData".
struct IZQCustomElement : IZQMsgElement {
  static constexpr MsgElementKind kKind = MsgElementKind::Custom;

  STDMETHOD(SetFrameInfo)(REFCLSID frameClass, LPCWSTR pluginName, IZQData* info) PURE;
  STDMETHOD(SetCustomData)(IZQData* data) PURE;
};
DECLARE_IID(IZQCustomElement, "21653B8C-07D6-4A43-B941-545A439D954F");

struct IZQStructMsgElement : IZQMsgElement {
  static constexpr MsgElementKind kKind = MsgElementKind::Structured;

  STDMETHOD(SetXml)(IZQBuffer* xml, BOOL copy) PURE;
  STDMETHOD(SetCompressed)(BOOL compressed) PURE;
};
DECLARE_IID(IZQStructMsgElement, "333C1CD6-19A6-452F-9560-B2B145A073C1");

// Each of these three gives null where it fails.
template <class Element>
CComPtr<Element> AppendMsgElement(IZQMsgPack* pack) {
  CComPtr<Element> element;
  if (pack) pack->AppendElement(Element::kKind, __uuidof(Element), element.PutVoid());
  return element;
}

template <class Element>
CComPtr<Element> InsertMsgElement(IZQMsgPack* pack, UINT index) {
  CComPtr<Element> element;
  if (pack) pack->InsertElement(index, Element::kKind, __uuidof(Element), element.PutVoid());
  return element;
}

template <class Element>
CComPtr<Element> GetMsgElement(IZQMsgPack* pack, UINT index) {
  CComPtr<Element> element;
  if (pack) pack->GetElement(index, __uuidof(Element), element.PutVoid());
  return element;
}

namespace Util::Msg {

// An empty message with the present time and a random number of its own; null when that fails.
HOST_API CComPtr<IZQMsgPack> CreateMsgPack();

// In seconds since 1970.
HOST_API int64_t GetMsgTime(IZQMsgPack* pack);
HOST_API void SetMsgTime(IZQMsgPack* pack, int64_t time);
HOST_API DWORD GetMsgRand32(IZQMsgPack* pack);

}  // namespace Util::Msg
