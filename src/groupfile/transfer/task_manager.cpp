// The engine's life, its commands and its look-ups.
#include "groupfile/transfer/task_manager.h"

#include <algorithm>
#include <ranges>

#include "atl/no_throw.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/remote_path.h"
#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/log.h"
#include "groupfile/transfer/https_switch.h"
#include "groupfile/transfer/task_states.h"
#include "host/chat.h"

namespace {

// A verdict's bytes, from the top: who judged, the flag, a refinement of the first.
SecurityType SecurityTypeOf(DWORD verdict) {
  constexpr BYTE kContentCheck = 3;
  constexpr BYTE kSensitiveWords = 2;
  const BYTE source = HIBYTE(HIWORD(verdict));
  if (source == kContentCheck) {
    return HIBYTE(verdict) == kSensitiveWords ? SecurityType::SensitiveWords
                                              : SecurityType::ContentCheck;
  }
  const auto type = static_cast<SecurityType>(source);
  return type <= SecurityType::TransferCheck ? type : SecurityType::None;
}

// Callers write a file id with or without its leading slash.
bool HasFileId(const tagFileTask& task, const CZQStringW& fileId) {
  const CZQStringW& path = task.m_strRemotePath;
  return !path.IsEmpty() && (path.Mid(path.ReverseFind(L'/') + 1) == fileId ||
                             GetFileIdFromRemotePath(path) == fileId);
}

// A download whose file is being moved into place completes, whatever the user asks meanwhile.
bool IsMoving(const tagFileTask& task) {
  return IsDownload(task) && static_cast<const DownloadTask&>(task).m_bMoving;
}

}  // namespace

cTaskManager::cTaskManager()
    : m_bUploadHttps(IsSupportHttps(kGroupUpload, kLogTag)),
      m_bDownloadHttps(IsSupportHttps(kGroupDownload, kLogTag)) {
  BindSinks();
}

cTaskManager::~cTaskManager() {
  m_posted.RevokeAll();
  CloseDialogs();
  for (const auto& [key, task] : m_downloads) AbandonDownload(*task);
  for (const auto& [path, task] : m_uploads) m_uploadHandler->PauseFile(path);
  if (m_bigDataChannel) m_bigDataChannel->Close();
}

void cTaskManager::BindSinks() {
  using Downloader = IZQVrxDownloaderSink;
  m_replySink.Bind<&IZQNetSendSink::OnRecvReply>(this, &cTaskManager::OnRecvReply);
  m_replySink.Bind<&IZQNetSendSink::OnTimeOut>(this, &cTaskManager::OnTimeOut);
  m_bigDataSink.Bind<&IZQBigDataDownloadUISink::OnDownloadComplete>(
      this, &cTaskManager::OnBigDataDownloadComplete);
  m_downloaderSink.Bind<&Downloader::OnStart>(this, &cTaskManager::OnDownloadStart);
  m_downloaderSink.Bind<&Downloader::OnProgress>(this, &cTaskManager::OnDownloadProgress);
  m_downloaderSink.Bind<&Downloader::OnOneTryFailed>(this, &cTaskManager::OnDownloadOneTryFailed);
  m_downloaderSink.Bind<&Downloader::OnComplete>(this, &cTaskManager::OnDownloadComplete);
}

void cTaskManager::SetGroup(DWORD dwUin, DWORD dwGroupCode) {
  m_dwUin = dwUin;
  m_dwGroupCode = dwGroupCode;
}

void cTaskManager::OnTick() {
  const auto hold = HoldHandler();
  ProcessUploadTasks();
  ProcessDownloadTasks();
}

void cTaskManager::CloseDialogs() {
  m_upgradeWindow.Close();
  CloseMessageBox(m_messageBox);
}

int cTaskManager::ShowMessageBox(const CZQStringW& text, const CZQStringW& caption, UINT flags) {
  CloseDialogs();
  const auto frame = Util::ChatSession::GetChatSessionViewFrame(m_dwUin, ChatType::Group);
  const int answer = Util::Misc::MessageBoxW(frame, m_messageBox, text, caption, flags);
  m_messageBox.Reset();
  return answer;
}

void cTaskManager::Notify(GroupShareEventType event, const tagFileTask& task) const {
  Util::GroupShare::NotifyTaskEvent(m_dwUin, event, task);
}

void cTaskManager::FireError(LPCWSTR textKey) const {
  FireTaskEventError(m_dwUin, LoadText(textKey));
}

void cTaskManager::SetSecurityInfo(DWORD verdict, tagFileTask& task) const {
  task.m_nSecurityType = SecurityTypeOf(verdict);
  task.m_nSecurityFlag = LOBYTE(HIWORD(verdict));
  Notify(GroupShareEventType::SecurityStateChange, task);
}

void cTaskManager::PauseTask(tagFileTask* task) {
  if (!task || IsEnded(*task) || IsMoving(*task)) return;
  task->m_bPaused = true;
  if (IsDownload(*task)) {
    PauseTask(GetTaskById(task->m_dwCurrentFileTaskId));
    StopDownload(static_cast<DownloadTask&>(*task));
  } else if (task->m_nTaskState == TaskState::Uploading) {
    m_uploadHandler->PauseFile(task->m_strLocalPath);
  }
  Notify(GroupShareEventType::TaskPause, *task);
}

// A task that had not come to its transfer yet is taken up by the next tick.
void cTaskManager::ResumeTask(tagFileTask* task) {
  if (!task || IsEnded(*task) || !task->m_bPaused) return;
  task->m_bPaused = false;
  const TaskState state = task->m_nTaskState;
  if (task->m_nDownloadTaskType == DownloadType::Folder) {
    ResumeTask(GetTaskById(task->m_dwCurrentFileTaskId));
  } else if (state == TaskState::Downloading) {
    StartDownload(static_cast<DownloadTask&>(*task));
  } else if (state == TaskState::Uploading || state == TaskState::UploadAddressReceived) {
    StartUpload(static_cast<GroupFileTaskExt&>(*task));
    task->m_u64SpeedSampleSize = task->m_u64TransferredSize;
  }
  Notify(GroupShareEventType::TaskResume, *task);
}

void cTaskManager::RemoveTask(tagFileTask* task) {
  if (!task || IsEnded(*task) || IsMoving(*task)) return;
  if (IsDownload(*task)) {
    StopDownload(static_cast<DownloadTask&>(*task));
  } else {
    m_uploadHandler->PauseFile(task->m_strLocalPath);
  }
  task->m_nTaskState = TaskState::Removed;
  RemoveTask(GetTaskById(task->m_dwCurrentFileTaskId));
  Refresh(*task);
}

void cTaskManager::RemoveTaskByFileId(const CZQStringW& fileId) {
  for (const auto& [id, task] : m_tasksById) {
    if (!IsDownload(*task) || IsEnded(*task) || !HasFileId(*task, fileId)) continue;
    LogInfo(kLogTag, L"RemoveTaskByFileId, fileid[%s]", fileId);
    return RemoveTask(task.get());
  }
}

void cTaskManager::PauseAllTasks() {
  for (const auto& task : ValuesOf(m_uploads)) PauseTask(task.get());
  for (DownloadTask* task : ValuesOf(m_downloads)) PauseTask(task);
}

void cTaskManager::ResumeAllTasks() {
  for (const auto& task : ValuesOf(m_uploads)) ResumeTask(task.get());
  for (DownloadTask* task : ValuesOf(m_downloads)) ResumeTask(task);
}

void cTaskManager::RemoveAllDownloadTasks() {
  for (DownloadTask* task : ValuesOf(m_downloads)) RemoveTask(task);
}

tagFileTask* cTaskManager::GetTaskById(DWORD taskId) const {
  const auto entry = m_tasksById.find(taskId);
  return entry == m_tasksById.end() ? nullptr : entry->second.get();
}

tagFileTask* cTaskManager::GetTask(const CZQStringW& path, TaskType type) const {
  if (type == TaskType::Download)
    return m_downloads.contains(path) ? m_downloads.at(path) : nullptr;
  const bool upload = type == TaskType::Upload || type == TaskType::ForwardedUpload;
  return upload && m_uploads.contains(path) ? m_uploads.at(path).get() : nullptr;
}

bool cTaskManager::IsUploading(const CZQStringW& localPath) const {
  return localPath.IsEmpty() || m_uploads.contains(localPath);
}

bool cTaskManager::IsDownloading(const CZQStringW& remotePath) const {
  const tagFileTask* task = GetTask(remotePath, TaskType::Download);
  return task && !IsEnded(*task);
}

bool cTaskManager::IsDownloadingFileName(const CZQStringW& fileName) const {
  return std::ranges::any_of(m_downloads | std::views::values, [&](const DownloadTask* task) {
    return task->m_strFileName.CompareNoCase(fileName) == 0;
  });
}

bool cTaskManager::IsTaskFinished(const tagFileTask* task) const {
  return task && m_finished.contains(task->m_dwTaskId);
}

std::vector<tagFileTask*> cTaskManager::GetAllTasks() const {
  std::vector<tagFileTask*> tasks;
  for (const auto& [id, task] : m_tasksById) tasks.push_back(task.get());
  return tasks;
}

std::vector<tagFileTask*> cTaskManager::GetTaskList() const {
  std::vector<tagFileTask*> tasks;
  for (const auto& [key, task] : m_downloads) tasks.push_back(task);
  for (const auto& [path, task] : m_uploads) tasks.push_back(task.get());
  return tasks;
}

std::vector<tagFileTask*> cTaskManager::GetFinishedTasks() const {
  std::vector<tagFileTask*> tasks;
  for (const DWORD id : m_finished) tasks.push_back(GetTaskById(id));
  return tasks;
}

void cTaskManager::ForgetFinishedTask(DWORD taskId) { m_finished.erase(taskId); }
