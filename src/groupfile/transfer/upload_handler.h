// Hashes and uploads files through the host's services, and keeps their task records up to date.
#pragma once

#include <map>

#include "frame/hostsdk/held_callbacks.h"
#include "frame/hostsdk/sink.h"
#include "groupfile/transfer/upload_task.h"
#include "host/net_storage_event.h"
#include "host/transfer_services.h"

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

struct CZQHashCalcSink : Sink<IZQHashCalcSink> {
  SINK_EVENT(OnProgress, 4);
  SINK_EVENT(OnComplete, 4);
};

struct CZQVrxUploaderSink : Sink<IZQVrxUploaderSink> {
  SINK_EVENT(OnProgress, 6);
  SINK_EVENT(OnOneTryFailed, 3);
  SINK_EVENT(OnComplete, 3);
};

class cUploadHandler : public CComObjectRoot, public IDispatchImpl<IUploadHandler> {
 public:
  COM_MAP(IUploadHandler, IDispatch);

  cUploadHandler();

  STDMETHODIMP PauseFile(const CZQStringW& localPath) override;
  STDMETHODIMP UploadFileById(const CZQStringW& localPath) override;
  STDMETHODIMP ScanFileEx(const UploadTaskPtr& task) override;
  STDMETHODIMP ScanFile(const CZQStringW& localPath, UploadTaskPtr& task) override;
  STDMETHODIMP StopScanFile(const CZQStringW& localPath) override;
  STDMETHODIMP UploadFile(const CZQStringW& localPath) override;
  STDMETHODIMP StopUploadFile(const CZQStringW& localPath) override;
  STDMETHODIMP AddListener(INetStorageEvent* listener) override;
  STDMETHODIMP RemoveListener(INetStorageEvent* listener) override;

 private:
  using ListenerEvent = decltype(&INetStorageEvent::OnScanEnd);

  void OnHashCalcProgress(DWORD cookie, uint64_t total, uint64_t hashed);
  void OnHashCalcComplete(DWORD cookie, HashResult result, IZQData* hashes);
  void OnUploaderProgress(DWORD id, uint64_t, uint64_t sent, DWORD, DWORD, DWORD speed);
  void OnOneTryFailed(DWORD id, TransferResult result, IZQData* info);
  void OnUploadComplete(DWORD id, TransferResult result, IZQData* info);

  // The running jobs of the host's services, by their ids.
  using Jobs = std::map<DWORD, std::weak_ptr<GroupFileTaskExt>>;

  template <class Start>
  bool CallStart(Jobs& jobs, const UploadTaskPtr& task, Start start);
  void StopHashing(const GroupFileTaskExt& task);
  void StopUploading(const GroupFileTaskExt& task);

  UploadTaskPtr FindTask(const CZQStringW& localPath) const;
  UploadTaskPtr FindTaskByHashCookie(DWORD cookie) const;
  UploadTaskPtr FindTaskByUploadCookie(DWORD id) const;
  Bag MakeUploadRequest(const GroupFileTaskExt& task) const;
  void TellListeners(ListenerEvent event, DWORD localId, const tagFileTask& task, const Bag& data);

  std::map<CZQStringW, std::weak_ptr<GroupFileTaskExt>> m_tasks;
  Jobs m_hashJobs;
  Jobs m_uploadJobs;
  std::vector<CComPtr<INetStorageEvent>> m_listeners;
  HeldCallbacks m_earlyCallbacks;
  const bool m_bSupportHttps;
  SinkPtr<CZQHashCalcSink> m_hashSink;
  SinkPtr<CZQVrxUploaderSink> m_uploaderSink;
};
