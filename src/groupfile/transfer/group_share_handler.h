// One group's front end for file transfer. It drives the group's engine, shows the engine's errors
// over the group's chat, and follows the user offline and back.
#pragma once

#include <map>

#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "frame/hostsdk/posted_task.h"
#include "frame/hostsdk/sinks.h"
#include "frame/hostsdk/timer.h"
#include "groupfile/transfer/handler_interface.h"
#include "groupfile/transfer/task_manager.h"
#include "host/dialogs.h"
#include "host/task_event.h"

struct CTaskEventExt : Sink<ITaskEventExt> {
  SINK_EVENT(OnTaskEvent, 2);
};

class GroupShareHandler : public CComObjectRoot, public IDispatchImpl<IGroupShareHandler> {
 public:
  COM_MAP(IGroupShareHandler, IDispatch);

  GroupShareHandler();

  STDMETHODIMP Init() override;
  STDMETHODIMP Reserved() override { return S_OK; }
  STDMETHODIMP SetGroupUin(DWORD groupUin) override;
  STDMETHODIMP GetGroupUin(DWORD* groupUin) override;
  STDMETHODIMP SetGroupCode(DWORD groupCode) override;
  STDMETHODIMP DownloadFile(CZQStringW remotePath, CZQStringW fileName, uint64_t fileSize,
                            BOOL saveToDefault, BOOL isFolder, IZQData* extra) override;
  STDMETHODIMP DownloadMultiFiles(IZQData* request) override;
  STDMETHODIMP UploadFiles(std::vector<CZQStringW> localPaths, CZQStringW parentFolderId,
                           CZQStringW destFolder, DWORD busChoice, DWORD entrance, BOOL noFeed,
                           IZQData* extra) override;
  STDMETHODIMP CanCloseChatTab(BOOL* canClose, BOOL ask) override;
  STDMETHODIMP GetTaskInfo(DWORD taskId, IZQData* info) override;
  STDMETHODIMP GetTaskList(IZQData* result) override;
  STDMETHODIMP GetAllTaskList(IZQData* result) override;
  STDMETHODIMP GetCompleteTaskList(IZQData* result) override;
  STDMETHODIMP DeleteCompleteTask(DWORD taskId) override;
  STDMETHODIMP UnInit() override;
  STDMETHODIMP CheckFileUploading(CZQStringW localPath, BOOL* uploading) override;
  STDMETHODIMP DeleteFiles(IZQData* request) override;
  STDMETHODIMP RemoveAllTasks() override;

 protected:
  void FinalRelease() override;

 private:
  static constexpr UINT kTickTimerId = 101;

  // A file or folder on the server that the user wants.
  struct WantedFile {
    CZQStringW remotePath;
    CZQStringW name;  // Safe to use as a component of a path.
    uint64_t size;
    bool isFolder = false;
    Bag extra = {};
  };

  void StartTick();
  void OnTimer();
  // Tells the user so when it is true.
  bool RefuseIfOffline();
  bool ConfirmClose();

  // One question at a time: the next one closes it.
  int ShowMessageBox(const CZQStringW& text, const CZQStringW& caption, UINT flags);
  void PostMessageText(const CZQStringW& text);
  void ShowMessageText(const CZQStringW& text);

  // The host tells every handler of every group's events.
  void OnTaskEvent(DWORD dwUin, IZQData* data);
  void OnContactIMStatusEvt(ContactEventKind kind, DWORD dwUin, IZQData* data);
  HRESULT PauseTask(DWORD dwUin, IZQData* data);
  HRESULT RemoveTask(DWORD dwUin, IZQData* data);
  HRESULT ResumeTask(DWORD dwUin, IZQData* data);
  HRESULT RetryUploadTask(DWORD dwUin, DWORD taskId);
  void RemoveTaskByFileId(DWORD dwUin, LPCWSTR fileId);
  HRESULT ContinueUploadTask(DWORD dwUin, IZQData* data);
  void ContinueUploadNow(const CZQStringW& remotePath, CZQStringW localPath,
                         const CZQStringW& fileName, BusChoice fileType);
  tagFileTask* FindTaskFromData(const Bag& data) const;
  tagFileTask* FindUploadTaskById(DWORD taskId) const;

  void DownloadFileNow(const WantedFile& file, bool saveToDefault);
  void DownloadMultiFilesNow(const Bag& request);
  void AddCheckedDownload(const WantedFile& file, CZQStringW localPath);
  void AddDownloadBatch(const Array& files, const CZQStringW& folder);
  bool CanStartDownload(const WantedFile& file) const;
  // These three tell the user why not.
  std::optional<CZQStringW> MakeUniqueDownloadPath(const CZQStringW& folder,
                                                   const CZQStringW& fileName);
  bool CanVolumeTake(const CZQStringW& localPath, uint64_t fileSize);
  bool MayReplace(const CZQStringW& localPath);

  CComPtr<IYKFrame> m_pChatViewFrame;
  CComPtr<IWBMessageBoxEx> m_pCurrentBox;
  // Where the call that shows each text keeps its box.
  std::map<CZQStringW, CComPtr<IWBMessageBoxEx>*> m_openTextBoxes;
  DWORD m_dwGroupUin = 0;
  DWORD m_dwGroupCode = 0;
  cTaskManager m_taskManager;
  bool m_bTickRunning = false;
  bool m_bOffline = false;  // The tasks were paused for that reason.
  bool m_bClosed = false;   // Only an open dialog still keeps the handler alive.

  Timer m_tickTimer{kTickTimerId, this, &GroupShareHandler::OnTimer};
  SinkPtr<CZQContactIMStatusEvtExt> m_statusSink;
  SinkPtr<CTaskEventExt> m_taskEventSink;
  SinkPtr<CGroupShareExt> m_groupShareSink;
  Drusk::ScopedRunnableMethodFactory<GroupShareHandler> m_methodFactory{this};
};
