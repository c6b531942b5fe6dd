// The channel for requests to the servers. Messages are bags keyed by the protocol's field names.
#pragma once

#include "host/data.h"

struct IZQNetSendSink : IUnknown {
  STDMETHOD(OnRecvReply)(IZQData* reply, IZQData* request) PURE;
  STDMETHOD(OnTimeOut)(IZQData* request) PURE;
};
DECLARE_IID(IZQNetSendSink, "71F0D5A8-2E96-4C3B-B84D-5C0A93E7F216");

struct IZQNetSend : IUnknown {
  // S_OK when the request went out; the sink then gets exactly one call, later.
  STDMETHOD(Send)(IZQData* request, LPCWSTR messageName, IZQNetSendSink* sink) PURE;
};
DECLARE_IID(IZQNetSend, "883159B6-4B81-4046-9E08-DD11E038E023");

struct IZQBigDataDownloadUISink : IUnknown {
  // No reply unless `error` is 0.
  STDMETHOD(OnDownloadComplete)(IZQData* reply, IZQData* request, DWORD error) PURE;
};
DECLARE_IID(IZQBigDataDownloadUISink, "5A19E7D4-C803-4B6F-A2E8-0F94B3D71C62");

// The channel for long replies. A request names its message and carries the session key.
struct IZQBigDataChannel : IUnknown {
  STDMETHOD(Send)(IZQData* request, IZQBigDataDownloadUISink* sink) PURE;
  RESERVED_SLOTS(4, 1);
  // The caller will send no more.
  STDMETHOD(Close)() PURE;
};
DECLARE_IID(IZQBigDataChannel, "D45EBFD0-6455-4B7E-9EC6-C61AB3BF751B");

// The group-file service's commands travel inside "quorvex.im.cs.cmd0x3e3.ReqBody".
namespace Util::Vessa::Cmd0x3e3 {

// Fills `outer`, with "uint32_command" among the rest.
HOST_API HRESULT VessaReqToCsReq(DWORD command, LPCWSTR messageName, IZQData* body, IZQData* outer);
HOST_API HRESULT CsRspToVessaRsp(LPCWSTR messageName, IZQData* reply, IZQData** body);

}  // namespace Util::Vessa::Cmd0x3e3
