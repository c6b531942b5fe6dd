// Hashes and uploads files through the host's services, and keeps their task records up to date.
#pragma once

#include "groupfile/transfer/upload_task.h"
#include "host/net_storage_event.h"

// In-process only. A file is known by its local path; its record stays the caller's, and the
// handler forgets one that the caller has let go of.
struct IUploadHandler : IDispatch {
  // Stops the hashing or the upload, whichever is running.
  STDMETHOD(PauseFile)(const CZQStringW& localPath) PURE;
  STDMETHOD(UploadFileById)(const CZQStringW& localPath) PURE;
  // S_FALSE, with the record in state PreparationFailed, when hashing could not start.
  STDMETHOD(ScanFileEx)(const UploadTaskPtr& task) PURE;
  // The same for a new record.
  STDMETHOD(ScanFile)(const CZQStringW& localPath, UploadTaskPtr& task) PURE;
  STDMETHOD(StopScanFile)(const CZQStringW& localPath) PURE;
  STDMETHOD(UploadFile)(const CZQStringW& localPath) PURE;
  STDMETHOD(StopUploadFile)(const CZQStringW& localPath) PURE;
  STDMETHOD(AddListener)(INetStorageEvent* listener) PURE;
  STDMETHOD(RemoveListener)(INetStorageEvent* listener) PURE;
};
DECLARE_IID(IUploadHandler, "3B7C70D5-3084-477B-87E6-5EBEB8F91915");

CComPtr<IUploadHandler> CreateUploadHandler();

// "n64ComponentPointer" in the events of that handler.
inline int64_t ComponentPointerOf(const IUploadHandler* handler) {
  return reinterpret_cast<intptr_t>(handler);
}
