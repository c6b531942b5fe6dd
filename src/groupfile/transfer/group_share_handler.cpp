#include "groupfile/transfer/group_share_handler.h"

#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/reports.h"
#include "host/chat.h"

namespace {

constexpr UINT kTickMs = 100;

HRESULT PackTasks(const std::vector<tagFileTask*>& tasks, const Bag& result) {
  if (tasks.empty()) return S_OK;
  const Array packed = Array::Create();
  for (const tagFileTask* task : tasks) {
    const Bag info = Bag::Create();
    Util::GroupShare::PackTaskInfo(*task, info);
    packed.Append(info);
  }
  result.Set("taskArray", packed);
  return S_OK;
}

}  // namespace

GroupShareHandler::GroupShareHandler() {
  using Self = GroupShareHandler;
  m_taskEventSink.Bind<&ITaskEventExt::OnTaskEvent>(this, &Self::OnTaskEvent);
  m_groupShareSink.Bind<&IGroupShareExt::PauseTask>(this, &Self::PauseTask);
  m_groupShareSink.Bind<&IGroupShareExt::RemoveTask>(this, &Self::RemoveTask);
  m_groupShareSink.Bind<&IGroupShareExt::ResumeTask>(this, &Self::ResumeTask);
  m_groupShareSink.Bind<&IGroupShareExt::RetryUploadTask>(this, &Self::RetryUploadTask);
  m_groupShareSink.Bind<&IGroupShareExt::RemoveTaskByFileId>(this, &Self::RemoveTaskByFileId);
  m_groupShareSink.Bind<&IGroupShareExt::ContinueUploadTask>(this, &Self::ContinueUploadTask);
  m_statusSink.Bind<&IZQContactIMStatusEvtExt::OnContactIMStatusEvt>(this,
                                                                     &Self::OnContactIMStatusEvt);
  m_taskEventSink.Register();
  m_groupShareSink.Register();
  m_statusSink.Register();
}

void GroupShareHandler::FinalRelease() {
  UnInit();
  m_taskManager.SetHandler(nullptr);
}

STDMETHODIMP GroupShareHandler::Init() {
  m_bClosed = false;
  m_taskManager.SetHandler(this);
  m_taskManager.SetGroup(m_dwGroupUin, m_dwGroupCode);
  if (m_taskManager.GetTaskCount() > 0) StartTick();
  m_pChatViewFrame = Util::ChatSession::GetChatSessionViewFrame(m_dwGroupUin, ChatType::Group);
  return S_OK;
}

STDMETHODIMP GroupShareHandler::UnInit() {
  // A waiting task holds the handler, so it would otherwise run for a chat that has closed.
  m_methodFactory.RevokeAll();
  m_bClosed = true;
  m_taskManager.CloseDialogs();
  CloseMessageBox(m_pCurrentBox);
  for (const auto& [text, box] : std::exchange(m_openTextBoxes, {})) CloseMessageBox(*box);
  return S_OK;
}

STDMETHODIMP GroupShareHandler::SetGroupUin(DWORD groupUin) {
  m_dwGroupUin = groupUin;
  return S_OK;
}

STDMETHODIMP GroupShareHandler::GetGroupUin(DWORD* groupUin) {
  if (!groupUin) return E_POINTER;
  *groupUin = m_dwGroupUin;
  return S_OK;
}

STDMETHODIMP GroupShareHandler::SetGroupCode(DWORD groupCode) {
  m_dwGroupCode = groupCode;
  return S_OK;
}

STDMETHODIMP GroupShareHandler::UploadFiles(std::vector<CZQStringW> localPaths,
                                            CZQStringW parentFolderId, CZQStringW destFolder,
                                            DWORD busChoice, DWORD entrance, BOOL noFeed,
                                            IZQData* extra) {
  if (RefuseIfOffline()) return E_FAIL;
  const UploadOptions options = {.parentFolderId = parentFolderId,
                                 .destFolder = destFolder,
                                 .busChoice = BusChoice{busChoice},
                                 .entrance = static_cast<BYTE>(entrance),
                                 .noFeed = noFeed == TRUE,
                                 .extraData = extra};
  const auto hold = KeepAlive();
  if (m_taskManager.AddUploadTasks(m_dwGroupUin, localPaths, options)) StartTick();
  return S_OK;
}

STDMETHODIMP GroupShareHandler::CheckFileUploading(CZQStringW localPath, BOOL* uploading) {
  if (!uploading) return E_POINTER;
  if (localPath.IsEmpty() || RefuseIfOffline()) return E_FAIL;
  *uploading = m_taskManager.IsUploading(localPath);
  return S_OK;
}

STDMETHODIMP GroupShareHandler::DeleteFiles(IZQData* request) {
  return m_taskManager.DeleteGroupFile(request);
}

STDMETHODIMP GroupShareHandler::GetTaskInfo(DWORD taskId, IZQData* info) {
  const tagFileTask* task = m_taskManager.GetTaskById(taskId);
  if (!task || !info) return E_FAIL;
  Util::GroupShare::PackTaskInfo(*task, info);
  return S_OK;
}

STDMETHODIMP GroupShareHandler::GetTaskList(IZQData* result) {
  return PackTasks(m_taskManager.GetTaskList(), result);
}

STDMETHODIMP GroupShareHandler::GetAllTaskList(IZQData* result) {
  return PackTasks(m_taskManager.GetAllTasks(), result);
}

STDMETHODIMP GroupShareHandler::GetCompleteTaskList(IZQData* result) {
  return PackTasks(m_taskManager.GetFinishedTasks(), result);
}

STDMETHODIMP GroupShareHandler::DeleteCompleteTask(DWORD taskId) {
  m_taskManager.ForgetFinishedTask(taskId);
  return S_OK;
}

STDMETHODIMP GroupShareHandler::RemoveAllTasks() {
  m_taskManager.RemoveAllDownloadTasks();
  return S_OK;
}

STDMETHODIMP GroupShareHandler::CanCloseChatTab(BOOL* canClose, BOOL ask) {
  if (!canClose) return E_POINTER;
  const bool idle = m_taskManager.GetTaskCount() == 0;
  if (!idle) Report(L"0x80022B3");
  *canClose = idle || (ask && ConfirmClose());
  return S_OK;
}

bool GroupShareHandler::ConfirmClose() {
  const bool confirmed = ShowMessageBox(LoadText(L"WarnCloseTab"), LoadText(L"Tip_Tip"),
                                        MB_OKCANCEL | MB_ICONWARNING) == IDOK;
  Report(confirmed ? L"0x80022B4" : L"0x80022B5");
  return confirmed;
}

void GroupShareHandler::StartTick() {
  if (!std::exchange(m_bTickRunning, true)) m_tickTimer.SetInterval(kTickMs);
}

void GroupShareHandler::OnTimer() { m_taskManager.OnTick(); }

bool GroupShareHandler::RefuseIfOffline() {
  const bool offline = IsSelfStatusOffline();
  if (offline) PostMessageText(LoadText(L"NewShare_Network_Error"));
  return offline;
}

int GroupShareHandler::ShowMessageBox(const CZQStringW& text, const CZQStringW& caption,
                                      UINT flags) {
  const auto hold = KeepAlive();
  CloseMessageBox(m_pCurrentBox);
  const int answer = Util::Misc::MessageBoxW(m_pChatViewFrame, m_pCurrentBox, text, caption, flags);
  // A box that closed this one was modal inside it, and so has ended too.
  m_pCurrentBox.Reset();
  return answer;
}

void GroupShareHandler::PostMessageText(const CZQStringW& text) {
  m_methodFactory.Post(&GroupShareHandler::ShowMessageText, text);
}

void GroupShareHandler::ShowMessageText(const CZQStringW& text) {
  CComPtr<IWBMessageBoxEx> box;
  if (m_bClosed || text.IsEmpty() || !m_openTextBoxes.emplace(text, &box).second) return;
  Util::Misc::MessageBoxW(m_pChatViewFrame, box, text, LoadText(L"IDS_MESSAGE_BOX_TITLE"),
                          MB_OK | MB_ICONINFORMATION);
  m_openTextBoxes.erase(text);
}

void GroupShareHandler::OnTaskEvent(DWORD dwUin, IZQData* data) {
  const Bag event = data;
  if (dwUin == m_dwGroupUin && event.GetDWord("dwEventID") == kTaskErrorEvent) {
    PostMessageText(event.GetString("strError"));
  }
}

void GroupShareHandler::OnContactIMStatusEvt(ContactEventKind kind, DWORD dwUin, IZQData* data) {
  if (dwUin != Util::Contact::GetSelfUin() || kind != ContactEventKind::StatusChanged) return;
  const bool offline = ContactStatus{Bag(data).GetWord("wStatus")} == ContactStatus::Offline;
  if (std::exchange(m_bOffline, offline) == offline) return;
  if (offline) {
    m_taskManager.PauseAllTasks();
    Util::GroupShare::NotifyTaskEvent(m_dwGroupUin, GroupShareEventType::AllTasksPaused);
  } else {
    m_taskManager.ResumeAllTasks();
    Util::GroupShare::NotifyTaskEvent(m_dwGroupUin, GroupShareEventType::AllTasksResumed);
  }
}

HRESULT GroupShareHandler::PauseTask(DWORD dwUin, IZQData* data) {
  if (dwUin != m_dwGroupUin) return S_OK;
  tagFileTask* task = FindTaskFromData(data);
  if (!task) return E_FAIL;
  Report(L"0x80022a7");
  m_taskManager.PauseTask(task);
  return S_OK;
}

HRESULT GroupShareHandler::RemoveTask(DWORD dwUin, IZQData* data) {
  if (dwUin != m_dwGroupUin) return S_OK;
  tagFileTask* task = FindTaskFromData(data);
  if (!task) return E_FAIL;
  m_taskManager.RemoveTask(task);
  return S_OK;
}

HRESULT GroupShareHandler::ResumeTask(DWORD dwUin, IZQData* data) {
  if (dwUin != m_dwGroupUin) return S_OK;
  tagFileTask* task = FindTaskFromData(data);
  if (RefuseIfOffline() || !task) return E_FAIL;
  m_taskManager.ResumeTask(task);
  return S_OK;
}

HRESULT GroupShareHandler::RetryUploadTask(DWORD dwUin, DWORD taskId) {
  if (dwUin != m_dwGroupUin) return S_OK;
  tagFileTask* task = FindUploadTaskById(taskId);
  if (RefuseIfOffline() || !task) return E_FAIL;
  m_taskManager.RetryUploadTask(task);
  return S_OK;
}

void GroupShareHandler::RemoveTaskByFileId(DWORD dwUin, LPCWSTR fileId) {
  if (dwUin == m_dwGroupUin) m_taskManager.RemoveTaskByFileId(fileId);
}

HRESULT GroupShareHandler::ContinueUploadTask(DWORD dwUin, IZQData* data) {
  if (dwUin != m_dwGroupUin) return S_OK;
  if (!data) return E_FAIL;
  const Bag file = data;
  m_methodFactory.Post(&GroupShareHandler::ContinueUploadNow, file.GetString("remotePath"),
                       file.GetString("localPath").Replace(L"\\\\", L"\\"),
                       file.GetString("fileName"), file.GetEnum<BusChoice>("fileType"));
  return S_OK;
}

void GroupShareHandler::ContinueUploadNow(const CZQStringW& remotePath, CZQStringW localPath,
                                          const CZQStringW& fileName, BusChoice fileType) {
  if (RefuseIfOffline()) return;
  if (!FS::IsFileExist(MakeOSRootPath(localPath))) {
    localPath = Util::FS::GetParentFolder(localPath) + MakeSafeFileName(fileName);
  }
  if (!FS::IsFileExist(MakeOSRootPath(localPath))) {
    return PostMessageText(LoadText(L"Tip_FileNoEst"));
  }
  StartTick();
  m_taskManager.ContinueUploadTask(remotePath, localPath, fileName, fileType);
}

tagFileTask* GroupShareHandler::FindTaskFromData(const Bag& data) const {
  if (!data) return nullptr;
  const auto type = data.GetEnum<TaskType>("taskType");
  if (type != TaskType::Download) return m_taskManager.GetTask(data.GetString("localPath"), type);
  const bool isFolder = data.GetEnum<DownloadType>("dwDownloadTaskTyep") == DownloadType::Folder;
  return m_taskManager.GetTask(data.GetString(isFolder ? "strFolderFileRemote" : "remotePath"),
                               type);
}

tagFileTask* GroupShareHandler::FindUploadTaskById(DWORD taskId) const {
  tagFileTask* task = m_taskManager.GetTaskById(taskId);
  return task && task->m_nTaskType != TaskType::Download ? task : nullptr;
}
