// What is told about a file that is being hashed and uploaded.
#pragma once

#include "host/data.h"

// `localId` is the hash service's id in the scan events and the uploader's in the others.
struct INetStorageEvent : IUnknown {
  STDMETHOD(OnScanProgress)(int64_t localId, LPCWSTR localPath, IZQData* data) PURE;
  STDMETHOD(OnScanEnd)(int64_t localId, LPCWSTR localPath, IZQData* data) PURE;
  STDMETHOD(OnUploadProgress)(int64_t localId, LPCWSTR localPath, IZQData* data) PURE;
  STDMETHOD(OnUploadEnd)(int64_t localId, LPCWSTR localPath, IZQData* data) PURE;
};
DECLARE_IID(INetStorageEvent, "86F9CFCF-3626-4248-8854-93BD2AD68D6E");
