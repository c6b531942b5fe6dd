// The host's accelerated download service.
#pragma once

#include "host/data.h"

// On the UI thread.
struct IXQDownloadSink : IUnknown {
  RESERVED_SLOTS(3, 2);
  STDMETHOD(OnDownloadPercent)(uint64_t handle, DWORD tenths, DWORD speed) PURE;
  STDMETHOD(OnDownloadComplete)(uint64_t handle, DWORD error) PURE;  // Only 0 is success.
  RESERVED_SLOTS(7, 1);
};
DECLARE_IID(IXQDownloadSink, "71894992-C09F-41E3-9553-BCBBFE8B30F4");

struct IXQDownloadService : IUnknown {
  RESERVED_SLOTS(3, 1);
  // The request has "strUrl", "strReferer", "strCookie", "u64FileSize" and "strFileName", which is
  // the whole path.
  STDMETHOD(StartTask)
  (DWORD clientId, DWORD priority, IZQData* request, IXQDownloadSink* sink, uint64_t* handle) PURE;
  STDMETHOD(StopTask)(uint64_t handle) PURE;
};
DECLARE_IID(IXQDownloadService, "68417284-BE35-416B-A616-DA6BEA60AF6F");
