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
