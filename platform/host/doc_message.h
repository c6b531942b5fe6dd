// The bubble of an online-document message, and the structured message that carries its link.
#pragma once

#include <optional>
#include <string>

#include "host/msg_pack.h"
#include "host/ui.h"

enum class DocMsgState : int { None = 0, Sent = 1, Failed = 2, Sending = 3 };

enum class DocKind : int { Document = 1, Spreadsheet = 2 };

// The host makes the plug-in's bubble under this id, which is also the class of its frame.
struct IDMCtrl : IYKControl {
  STDMETHOD(SetInfo)(LPCWSTR title, DocKind kind, LPCWSTR titleExtension) PURE;
  STDMETHOD(SetState)(DocMsgState state) PURE;
  STDMETHOD(GetState)(DocMsgState* state) PURE;
  STDMETHOD(ProgressBegin)() PURE;
};
DECLARE_IID(IDMCtrl, "EFB44AC6-8E46-48E6-BB21-A51CA10E367B");

struct IMakeStructMsgXmlExt : IUnknown {
  // From {"bsUrl", "bsTitle"} to a new bag {"strXML"}.
  STDMETHOD(OnMakeStructMsgXML)(IZQData* document, IZQData** result) PURE;
};
DECLARE_IID(IMakeStructMsgXmlExt, "DCE0F795-C0A6-41C0-9A25-639FF47C9C1E");

// A parsed structured message; only the host looks inside.
struct IStructMsgInfo : IUnknown {};
DECLARE_IID(IStructMsgInfo, "E586ED68-18E3-4AD9-B7B6-3C0FD2EF363A");

struct IStructMsgExt : IUnknown {
  STDMETHOD(OnForWardingStructMsg)
  (IZQData* forward, IZQData* sender, HRESULT* result, BOOL* handled) PURE;
  STDMETHOD(OnRevokeStructData)
  (LPARAM, IZQData* frame, IZQData* revoke, HRESULT* result, BOOL* handled) PURE;
  // Fills in "pStructXmlInfo".
  STDMETHOD(OnConvertXmlStringToStructMsgInfo)(IZQBuffer* xml, IZQData* result) PURE;
};
DECLARE_IID(IStructMsgExt, "647B0700-6012-414A-BF68-844815A7AECB");

struct ILinkCollectionExt : IUnknown {
  STDMETHOD(SendLinkCollectionData)(IZQData* link, BOOL animate) PURE;
};
DECLARE_IID(ILinkCollectionExt, "B8475653-3A47-4416-A057-CA3597BF5A74");

namespace Util::URL {

HOST_API void OpenDocxUrlWithSignature(LPCWSTR url, DWORD flags, LPCWSTR source);

}  // namespace Util::URL

namespace Util::Encode {

// zlib's compress: the caller sizes the destination, and 0 is success. The length is in and out.
HOST_API int Compress(BYTE* destination, ULONG* destinationLength, const BYTE* source,
                      ULONG sourceLength);

}  // namespace Util::Encode
