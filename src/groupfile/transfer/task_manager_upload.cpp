// An upload, from the local checks to its announcement.
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "groupfile/transfer/task_manager.h"
#include "groupfile/transfer/task_states.h"
#include "groupfile/transfer/transfer_reports.h"
#include "host/chat.h"
#include "host/file_system.h"
#include "host/group_share.h"
#include "host/groups.h"
#include "host/thumbnails.h"

namespace {

constexpr size_t kMostFilesAtOnce = 10;
constexpr wchar_t kRootFolder[] = L"/";
constexpr DWORD kAbortCannotOpen = 4;

UploadTaskPtr NewUploadTask(DWORD dwUin, const CZQStringW& localPath,
                            const UploadOptions& options) {
  auto task = std::make_shared<GroupFileTaskExt>();
  task->m_dwGroupUin = dwUin;
  task->m_dwSelfUin = Util::Contact::GetSelfUin();
  task->m_strLocalPath = localPath;
  task->m_strFileName = Util::FS::GetFileName(localPath);
  task->m_strFolderPath =
      options.parentFolderId.IsEmpty() ? CZQStringW(kRootFolder) : options.parentFolderId;
  task->m_strDestFolder = options.destFolder;
  task->m_dwBusChoice = options.busChoice;
  task->m_dwEntrance = options.entrance;
  task->m_bNoFeedRemind = options.noFeed;
  task->m_pExtraData = options.extraData;
  return task;
}

// So that the file's message has its picture at once.
void MakeThumbnail(const CZQStringW& localPath) {
  const CZQStringW suffix = Util::FS::GetFileSuffix(localPath).MakeLower();
  if (suffix.IsEmpty()) return;
  const CZQStringW entry = L";" + suffix + L";";
  if (LoadText(L"IDS_PICTUREFILE_SUFFIX").Find(entry) < 0 &&
      LoadText(L"IDS_VIDEOFILE_SUFFIX").Find(entry) < 0) {
    return;
  }
  const auto thumbnails = GetHostService<IGroupThumbnailService>();
  if (!thumbnails) return;
  ThumbnailState state = ThumbnailState::None;
  CZQBSTR path;
  thumbnails->GetThumbnail(ThumbnailKind::GroupFile, localPath, L"", Bag::Create(), nullptr, &state,
                           path.Put(), 0);
}

// With what the listeners need to know of the plug-in's own part of the record.
Bag PackUpload(const GroupFileTaskExt& task) {
  const Bag packed = Bag::Create();
  Util::GroupShare::PackTaskInfo(task, packed);
  return packed.Set("nRemindType", task.m_bNoFeedRemind);
}

void ClearErrors(tagFileTask& task) {
  SetFailure(task, TaskErrorDetail::None);
  task.m_nErrorCode = task.m_nSdkRetCode = task.m_nHttpStatusCode = task.m_nSvrRetCode = 0;
}

}  // namespace

bool cTaskManager::AddUploadTasks(DWORD dwUin, const std::vector<CZQStringW>& localPaths,
                                  const UploadOptions& options) {
  const auto hold = HoldHandler();
  if (localPaths.size() == 1) Report(L"0x80022BD");
  size_t accepted = 0;
  for (const CZQStringW& path : localPaths) {
    if (AddUploadTask(dwUin, path, options) && ++accepted == kMostFilesAtOnce) break;
  }
  if (localPaths.size() > kMostFilesAtOnce) FireError(L"WarnOverTasks");
  return accepted > 0;
}

tagFileTask* cTaskManager::AddUploadTask(DWORD dwUin, const CZQStringW& localPath,
                                         const UploadOptions& options) {
  const UploadTaskPtr task = NewUploadTask(dwUin, localPath, options);
  if (!CheckUpload(*task)) {
    ReportUpload(*task, m_bUploadHttps);
    return nullptr;
  }
  MakeThumbnail(localPath);
  m_uploadHandler->ScanFileEx(task);
  task->m_dwTargetUin = dwUin;
  task->m_dwTargetType = static_cast<DWORD>(TransferTarget::Group);
  EnterUpload(task);

  const CZQStringW editedName = options.extraData.GetString("old_filename");
  if (options.extraData.GetBool("bOnlineEdit") && !editedName.IsEmpty()) {
    task->m_strFileName = editedName;
  }
  AnnounceNewUpload(*task);
  return task.get();
}

// Takes the file's size, or tells the user why the file is refused.
bool cTaskManager::CheckUpload(GroupFileTaskExt& task) const {
  const auto refuse = [&](TaskErrorDetail detail, LPCWSTR textKey) {
    SetFailure(task, detail);
    FireError(textKey);
    return false;
  };
  const CZQStringW& path = task.m_strLocalPath;
  if (m_uploads.contains(path)) {
    LogInfo(kLogTag, L"AddUploadTask[%s] to %lu is already uploading.", task.m_strFileName,
            task.m_dwGroupUin);
    return refuse(TaskErrorDetail::AlreadyUploading, L"NewShare_Error035");
  }
  if (FS::IsDirectoryExist(path)) return refuse(TaskErrorDetail::IsFolder, L"NewShare_Error036");
  const auto size = ReadableSize(path);
  if (!size) {
    Util::GroupShare::OnAbortUploadGroupFile(
        task.m_dwGroupUin, Bag::Create().Set("filepath", path).Set("dwRet", kAbortCannotOpen));
    return refuse(TaskErrorDetail::CannotOpen, L"NewShare_Error038");
  }
  task.m_u64FileSize = *size;
  if (*size >= kUploadSizeLimit) return refuse(TaskErrorDetail::TooLarge, L"NewShare_Error033");
  return *size > 0 || refuse(TaskErrorDetail::Empty, L"NewShare_Error034");
}

void cTaskManager::EnterUpload(const UploadTaskPtr& task) {
  task->m_dwTaskId = NextSequenceId();
  m_tasksById[task->m_dwTaskId] = task;
  m_uploads[task->m_strLocalPath] = task;
}

// The listener that writes the group's message leaves that message's random number in the bag.
void cTaskManager::AnnounceNewUpload(GroupFileTaskExt& task) const {
  const Bag packed = PackUpload(task);
  Util::GroupShare::NotifyTaskEvent(m_dwUin, GroupShareEventType::NewTask, packed);
  task.m_dwMsgRandom = packed.GetDWord("dwRandom");
  ReportGroupDataItem(Util::Group::GetCodeByUin(task.m_dwGroupUin), 0x8003D3B, 1);
}

tagFileTask* cTaskManager::ContinueUploadTask(const CZQStringW& remotePath,
                                              const CZQStringW& localPath,
                                              const CZQStringW& fileName, BusChoice fileType) {
  if (m_uploads.contains(localPath)) {
    FireError(L"NewShare_Error035");
    return nullptr;
  }
  UploadTaskPtr task;
  m_uploadHandler->ScanFile(localPath, task);
  task->m_nTaskType = TaskType::ForwardedUpload;
  task->m_dwGroupUin = m_dwUin;
  task->m_dwBusChoice = fileType;
  task->m_strFileName = fileName;
  task->m_strRemotePath = remotePath;
  EnterUpload(task);
  Notify(GroupShareEventType::NewTask, *task);
  return task.get();
}

void cTaskManager::RetryUploadTask(tagFileTask* task) {
  if (!task || IsDownload(*task)) return;
  const auto upload = std::static_pointer_cast<GroupFileTaskExt>(m_tasksById.at(task->m_dwTaskId));
  if (m_uploads.contains(upload->m_strLocalPath)) {
    // The listed task may be this very one, whose own outcome must stand.
    GroupFileTaskExt refused = *upload;
    ClearErrors(refused);
    SetFailure(refused, TaskErrorDetail::AlreadyUploading);
    FireError(L"NewShare_Error035");
    return ReportUpload(refused, m_bUploadHttps);
  }
  ClearErrors(*upload);
  upload->m_bPaused = false;
  m_uploads[upload->m_strLocalPath] = upload;
  m_finished.erase(upload->m_dwTaskId);
  MakeThumbnail(upload->m_strLocalPath);
  m_uploadHandler->ScanFileEx(upload);
  Util::GroupShare::NotifyTaskEvent(m_dwUin, GroupShareEventType::TaskResume, PackUpload(*upload));
}

void cTaskManager::ProcessUploadTasks() {
  std::vector<UploadTaskPtr> ended;
  for (const UploadTaskPtr& task : ValuesOf(m_uploads)) {
    if (IsEnded(*task)) {
      ended.push_back(task);
    } else if (!task->m_bPaused) {
      AdvanceUpload(*task);
      Refresh(*task);
    }
  }
  for (const UploadTaskPtr& task : ended) FinishUploadTask(task);
  if (!m_toAnnounce.empty()) {
    m_posted.Post(&cTaskManager::SendFeeds, std::exchange(m_toAnnounce, {}));
  }
}

void cTaskManager::AdvanceUpload(GroupFileTaskExt& task) {
  if (task.m_nTaskState == TaskState::UploadAddressReceived) {
    if (StartUpload(task)) Notify(GroupShareEventType::StartProgress, task);
  }
  if (task.m_nTaskState != TaskState::Hashed) return;
  if (task.m_nErrorCode != 0) {
    EnterState(task, TaskState::PreparationFailed);
    Refresh(task);
    FireTaskEventErrorByCode(m_dwUin, task.m_nErrorCode);
  } else if (task.m_nTaskType == TaskType::ForwardedUpload) {
    RequestResendInfo(task);
  } else {
    RequestUploadInfo(task);
  }
}

bool cTaskManager::StartUpload(GroupFileTaskExt& task) {
  const HRESULT hr = task.m_nTaskType == TaskType::ForwardedUpload
                         ? m_uploadHandler->UploadFileById(task.m_strLocalPath)
                         : m_uploadHandler->UploadFile(task.m_strLocalPath);
  if (FAILED(hr)) FailTask(task, TaskState::UploadFailed, TaskErrorDetail::TransferNotStarted);
  return SUCCEEDED(hr);
}

// Uploads that are refused while the window is open share its answer.
void cTaskManager::OnSpaceUpgradeNeeded(GroupFileTaskExt& task) {
  m_awaitingUpgrade.push_back(&task);
  if (m_upgradeWindow.IsCreated()) return;
  const auto frame = Util::ChatSession::GetChatSessionViewFrame(m_dwUin, ChatType::Group);
  const bool upgrade = m_upgradeWindow.DoModal(frame, /*hideUpdateLink=*/true);
  for (GroupFileTaskExt* waiting : std::exchange(m_awaitingUpgrade, {})) {
    if (waiting->m_nTaskState != TaskState::UploadRequested) continue;  // Removed meanwhile.
    if (upgrade) {
      RequeueWithUpgrade(*waiting);
    } else {
      RemoveTask(waiting);
    }
  }
}

void cTaskManager::RequeueWithUpgrade(GroupFileTaskExt& task) {
  if (task.m_nTaskType == TaskType::ForwardedUpload) return;
  task.m_strDestFolder = kRootFolder;
  task.m_dwBusChoice = BusChoice::Upgraded;
  EnterState(task, TaskState::Hashed);
  Refresh(task);
}

void cTaskManager::FinishUploadTask(const UploadTaskPtr& task) {
  // A tick inside a listener's modal box may have come first.
  if (!IsEnded(*task) || GetTask(task->m_strLocalPath, TaskType::Upload) != task.get()) return;
  m_uploads.erase(task->m_strLocalPath);
  m_finished.insert(task->m_dwTaskId);

  const TaskState state = task->m_nTaskState;
  const bool complete = state == TaskState::UploadComplete;
  if (complete) m_toAnnounce.push_back(task);
  Notify(complete ? GroupShareEventType::TaskComplete : GroupShareEventType::TaskAbort, *task);
  if (state == TaskState::RefusedAdminOnly) {
    const DWORD groupCode = Util::Group::GetCodeByUin(task->m_dwGroupUin);
    ReportToDataReportService(0x800486B, CZQStringW::Format(L"%lu", groupCode), {3});
  }
  ReportUpload(*task, m_bUploadHttps);
  Refresh(*task);
}
