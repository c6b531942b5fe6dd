// How other components have the plug-in hash a file and upload it to a file store.
#pragma once

#include "host/net_storage_event.h"

// `path` may have a root token. `result` gets "n64TaskId", the id of the events to come.
struct INetStorageExt : IUnknown {
  STDMETHOD(ScanFile)(LPCWSTR path, IZQData* parameters, IZQData* result) PURE;
  STDMETHOD(StopScanFile)(LPCWSTR path, IZQData* parameters, IZQData* result) PURE;
  STDMETHOD(UploadFile)(LPCWSTR path, IZQData* parameters, IZQData* result) PURE;
  STDMETHOD(StopUploadFile)(LPCWSTR path, IZQData* parameters, IZQData* result) PURE;
};
DECLARE_IID(INetStorageExt, "DBC176E8-EE88-4929-B9B9-6E48C63B2A49");
