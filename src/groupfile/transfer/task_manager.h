// One group's transfer engine. It owns the task records and moves each one step on at every tick.
#pragma once

#include <map>
#include <ranges>
#include <set>
#include <vector>

#include "frame/hostsdk/held_callbacks.h"
#include "frame/hostsdk/posted_task.h"
#include "frame/hostsdk/sinks.h"
#include "groupfile/transfer/download_task.h"
#include "groupfile/transfer/protocol.h"
#include "groupfile/transfer/update_confirm_wnd.h"
#include "groupfile/transfer/upload_handler.h"
#include "host/dialogs.h"

struct CZQBigDataDownloadUISink : Sink<IZQBigDataDownloadUISink> {
  SINK_EVENT(OnDownloadComplete, 3);
};

struct CZQVrxDownloaderSink : Sink<IZQVrxDownloaderSink> {
  SINK_EVENT(OnStart, 1);
  SINK_EVENT(OnProgress, 3);
  SINK_EVENT(OnOneTryFailed, 3);
  SINK_EVENT(OnComplete, 3);
};

// For the UI thread. A record stays valid for as long as the engine lives.
class cTaskManager {
 public:
  cTaskManager();
  cTaskManager(const cTaskManager&) = delete;
  cTaskManager& operator=(const cTaskManager&) = delete;
  ~cTaskManager();

  // The owner is held only while the engine works, so that it outlives the engine's windows.
  void SetHandler(IUnknown* handler) { m_pHandler = handler; }
  CComPtr<IUnknown> HoldHandler() const { return m_pHandler; }
  void SetGroup(DWORD dwUin, DWORD dwGroupCode);
  void OnTick();
  void CloseDialogs();

  // True when at least one file was accepted.
  bool AddUploadTasks(DWORD dwUin, const std::vector<CZQStringW>& localPaths,
                      const UploadOptions& options);
  // Sends a file again that the server already knows. Null when it is refused.
  tagFileTask* ContinueUploadTask(const CZQStringW& remotePath, const CZQStringW& localPath,
                                  const CZQStringW& fileName, BusChoice fileType);
  // A remote path that is already downloading gives that task, unchanged. The file at the local
  // path is replaced, once the download is whole, only when `replacesFile` says so. Null for a
  // local path that is too long to be written.
  tagFileTask* AddNewDownLoadTask(DWORD dwUin, const CZQStringW& remotePath,
                                  const CZQStringW& localPath, uint64_t fileSize, DownloadType type,
                                  DWORD folderTaskId, const CZQStringW& folderPath,
                                  IZQData* extraData, bool replacesFile = false);
  tagFileTask* AddDownloadTaskSimple(DWORD dwUin, const CZQStringW& remotePath,
                                     const CZQStringW& localPath, uint64_t fileSize);
  // The answer comes as the event DeleteAnswer, once for each call, even after the engine has
  // gone: what the server said, or -1 when it said nothing in time or the delete did not go out.
  HRESULT DeleteGroupFile(IZQData* request);

  // Each of these takes a null or ended task, and does nothing. Nor do they stop a download whose
  // file is already being moved into place.
  void PauseTask(tagFileTask* task);
  void ResumeTask(tagFileTask* task);
  void RemoveTask(tagFileTask* task);

  void RetryUploadTask(tagFileTask* task);
  void RemoveTaskByFileId(const CZQStringW& fileId);
  void PauseAllTasks();
  void ResumeAllTasks();
  void RemoveAllDownloadTasks();

  tagFileTask* GetTaskById(DWORD taskId) const;
  // A listed download by its remote path, a listed upload by its local path.
  tagFileTask* GetTask(const CZQStringW& path, TaskType type) const;
  bool IsUploading(const CZQStringW& localPath) const;
  bool IsDownloading(const CZQStringW& remotePath) const;
  bool IsDownloadingFileName(const CZQStringW& fileName) const;
  bool IsTaskFinished(const tagFileTask* task) const;
  std::vector<tagFileTask*> GetAllTasks() const;
  std::vector<tagFileTask*> GetTaskList() const;  // The downloads, then the uploads.
  std::vector<tagFileTask*> GetFinishedTasks() const;
  void ForgetFinishedTask(DWORD taskId);
  size_t GetTaskCount() const { return m_uploads.size() + m_downloads.size(); }

 private:
  static constexpr wchar_t kLogTag[] = L"cTaskManager";
  static constexpr wchar_t kFolderLogTag[] = L"GroupFileFolder";

  enum class SendResult { Sent, NotPossible, Refused };

  // A copy to walk: listeners add and end tasks meanwhile, and a modal box lets further ticks in.
  template <class Key, class Task>
  static std::vector<Task> ValuesOf(const std::map<Key, Task>& list) {
    const auto tasks = list | std::views::values;
    return {tasks.begin(), tasks.end()};
  }

  // task_manager.cpp
  void BindSinks();
  void Notify(GroupShareEventType event, const tagFileTask& task) const;
  void Refresh(const tagFileTask& task) const { Notify(GroupShareEventType::StateChange, task); }
  void FireError(LPCWSTR textKey) const;
  void SetSecurityInfo(DWORD verdict, tagFileTask& task) const;
  int ShowMessageBox(const CZQStringW& text, const CZQStringW& caption, UINT flags);

  // task_manager_requests.cpp
  SendResult SendRequest(FileService service, const Bag& body, const Bag& outer,
                         IZQNetSendSink* sink);
  SendResult SendRequest(FileService service, const Bag& body, const Bag& outer) {
    return SendRequest(service, body, outer, m_replySink);
  }
  SendResult SendTaskRequest(FileService service, const Bag& body, const tagFileTask& task);
  void RequestUploadInfo(GroupFileTaskExt& task);
  void RequestResendInfo(GroupFileTaskExt& task);
  void SendUploadRequest(FileService service, const Bag& body, GroupFileTaskExt& task);
  void RequestDownloadInfo(DownloadTask& task);
  void SendFeeds(const std::vector<UploadTaskPtr>& tasks);

  // task_manager_replies.cpp
  HRESULT OnRecvReply(IZQData* reply, IZQData* request);
  void OnTimeOut(IZQData* request);
  tagFileTask* TakeTaskAwaitingReply(const Bag& request);
  Bag OpenUploadReply(const Bag& reply, LPCSTR name, GroupFileTaskExt& task) const;
  void OnRecvUploadInfo(const Bag& reply, GroupFileTaskExt& task);
  void OnUploadRefused(GroupFileTaskExt& task);
  void OnRecvResendInfo(const Bag& reply, GroupFileTaskExt& task);
  void OnRecvDownloadInfo(const Bag& reply, DownloadTask& task);
  void OnDownloadRefused(DownloadTask& task);

  // task_manager_upload.cpp
  tagFileTask* AddUploadTask(DWORD dwUin, const CZQStringW& localPath,
                             const UploadOptions& options);
  bool CheckUpload(GroupFileTaskExt& task) const;
  void EnterUpload(const UploadTaskPtr& task);
  void AnnounceNewUpload(GroupFileTaskExt& task) const;
  void ProcessUploadTasks();
  void AdvanceUpload(GroupFileTaskExt& task);
  bool StartUpload(GroupFileTaskExt& task);
  void OnSpaceUpgradeNeeded(GroupFileTaskExt& task);
  void RequeueWithUpgrade(GroupFileTaskExt& task);
  void FinishUploadTask(const UploadTaskPtr& task);

  // task_manager_download.cpp
  void ProcessDownloadTasks();
  void AdvanceDownload(DownloadTask& task);
  HRESULT ConfirmDangerFile(DownloadTask& task);
  void StartCheckedDownload(DownloadTask& task);
  void StartDownload(DownloadTask& task);
  void StopDownload(DownloadTask& task);
  void AbandonDownload(DownloadTask& task);
  DownloadTask* FindTransfer(DWORD transferId) const;
  void OnDownloadStart(DWORD transferId);
  void OnDownloadProgress(DWORD transferId, uint64_t total, uint64_t received);
  HRESULT OnDownloadOneTryFailed(DWORD transferId, TransferResult result, IZQData* info);
  HRESULT OnDownloadComplete(DWORD transferId, TransferResult result, IZQData* info);
  void MoveDownloadedFile(DownloadTask& task);
  void OnDownloadTaskEnd(DWORD taskId, const std::optional<CZQStringW>& savedAs);
  void FinishDownloadTask(DownloadTask& task);

  // task_manager_folder.cpp
  void RequestFolderList(DownloadTask& folder);
  HRESULT SendFolderListRequest(const Bag& body, DWORD taskId);
  HRESULT OnBigDataDownloadComplete(IZQData* reply, IZQData* request, DWORD error);
  void OnRecvGetGroupFolderList(const Bag& reply, DownloadTask& folder);
  void FailFolderList(tagFileTask& folder) const;
  void StartFolderDownload(DownloadTask& folder);
  void StartNextFolderFile(DownloadTask& folder);
  void OnFolderFileEnded(const DownloadTask& file);

  DWORD m_dwUin = 0;
  DWORD m_dwGroupCode = 0;
  IUnknown* m_pHandler = nullptr;
  const bool m_bUploadHttps;
  const bool m_bDownloadHttps;

  // A record is in one of the two lists until the tick after its end, and is then finished.
  std::map<DWORD, std::shared_ptr<tagFileTask>> m_tasksById;
  std::map<CZQStringW, UploadTaskPtr> m_uploads;    // By local path.
  std::map<CZQStringW, DownloadTask*> m_downloads;  // By remote path.
  std::set<DWORD> m_finished;
  std::map<DWORD, DownloadTask*> m_transfers;  // By the downloader's id.
  std::map<DWORD, DWORD> m_awaitedReplies;     // Task ids, by the serial of their latest request.
  std::vector<UploadTaskPtr> m_toAnnounce;
  std::vector<GroupFileTaskExt*> m_awaitingUpgrade;
  HeldCallbacks m_earlyCallbacks;  // Of the downloader.

  const CComPtr<IUploadHandler> m_uploadHandler = CreateUploadHandler();
  CComPtr<IZQBigDataChannel> m_bigDataChannel;
  CComPtr<IWBMessageBoxEx> m_messageBox;
  CUpdateConfirmWnd m_upgradeWindow;

  SinkPtr<CZQNetSendSink> m_replySink;
  SinkPtr<CZQBigDataDownloadUISink> m_bigDataSink;
  SinkPtr<CZQVrxDownloaderSink> m_downloaderSink;
  Drusk::ScopedRunnableMethodFactory<cTaskManager> m_posted{this};
};

// The engine lives as long as its handler, so that is what its sinks and posted tasks hold.
template <>
inline CComPtr<IUnknown> ATL::KeepAlive(cTaskManager* owner) {
  return owner->HoldHandler();
}
