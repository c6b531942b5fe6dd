// A download, from its request to the file in its place.
#include <algorithm>

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "groupfile/transfer/https_switch.h"
#include "groupfile/transfer/task_manager.h"
#include "groupfile/transfer/task_states.h"
#include "groupfile/transfer/transfer_reports.h"
#include "host/file_system.h"
#include "host/groups.h"

namespace {

constexpr DWORD kSpeedSampleMs = 1000;
constexpr DWORD kDownloadStepReport = 0x8003ED4;

// Works out the speed since the last sample, at most once a second. If the count went from
// 3,000,000 to 5,000,000 bytes in 1250 ms, the speed is 2,000,000 * 1000 / 1250 = 1,600,000 bytes
// a second.
void SampleSpeed(tagFileTask& task) {
  const DWORD now = TickNow();
  // Unsigned subtraction keeps the elapsed time right even when the 32-bit tick count wraps
  // between two samples.
  const DWORD elapsed = now - task.m_dwSpeedTick;
  if (elapsed < kSpeedSampleMs) return;
  // The count falls back when the downloader has to start over.
  const uint64_t before = std::min(task.m_u64SpeedSampleSize, task.m_u64TransferredSize);
  // With the smaller count as the base, the unsigned difference cannot wrap: a fall from 900 to
  // 200 gives 0, not a huge speed. The divisor is at least 1000 here.
  task.m_u64Speed = (task.m_u64TransferredSize - before) * kMsPerSecond / elapsed;
  task.m_u64SpeedSampleSize = task.m_u64TransferredSize;
  task.m_dwSpeedTick = now;
}

Bag MakeDownloaderRequest(const tagFileTask& task, bool https) {
  const bool thumbnail = task.m_pExtraData.GetBool("thumbnail");
  const DWORD port = PortOrDefault(task.m_wPort, https);
  const Array hosts = Array::Create();
  // The IP goes into the array before the DNS name, and both use the one port chosen above.
  for (const CZQStringW& name : {task.m_strIp, task.m_strDns}) {
    hosts.Append(Bag::Create().Set("bufHost", name).Set("dwPort", port));
  }
  return Bag::Create()
      .Set("dwTargetType", thumbnail ? TransferTarget::GroupThumbnail : TransferTarget::Group)
      .Set("dwTargetUin", task.m_dwGroupUin)
      .Set("u64FileSize", task.m_u64FileSize)
      .Set("strHost", task.m_strDns)
      .Set("strParam", task.m_strUrlPath)
      .Set("strCookie", task.m_strCookie)
      .Set("strHttpsDomain", task.m_strDns)
      .Set("bThumbnail", thumbnail)
      .Set("bSupportHttps", https)
      .Set("HostInfoArray", hosts);
}

// Gives the downloader's id for the transfer.
std::optional<DWORD> StartTransfer(DownloadTask& task, bool https, IZQVrxDownloaderSink* sink) {
  // A task that was stopped and starts again still has its working file, so it carries on in the
  // same one.
  if (!task.m_workingFile) task.m_workingFile = WorkingFile::For(task);
  if (!task.m_workingFile) return std::nullopt;
  task.m_strTempFile = task.m_workingFile->Path();
  task.m_u64ResumeOffset = task.m_workingFile->Size();
  // Counting starts at what is already on disk. With 40 MB there, both counts are 40 MB, so the
  // first speed sample covers new bytes only.
  task.m_u64TransferredSize = task.m_u64SpeedSampleSize = task.m_u64ResumeOffset;

  const auto downloader = GetHostService<IZQVrxDownloader>();
  const Bag request = MakeDownloaderRequest(task, https);
  DWORD transferId = 0;
  if (!downloader ||
      FAILED(downloader->Start(CZQBSTR(task.m_strTempFile).Get(), request, sink, &transferId))) {
    return std::nullopt;
  }
  return transferId;
}

// Copies the outcome into the record because it is needed after the callback has returned:
// OnDownloadTaskEnd reports from m_pTransferInfo once the file has been moved.
void TakeTransferResult(DownloadTask& task, TransferResult result, const Bag& info) {
  task.m_nErrorCode = static_cast<int32_t>(result);
  task.m_nErrorDetail = MapDownloaderResult(result);
  task.m_nSvrRetCode = info.GetInt("nSvrRetCode");
  task.m_nSdkRetCode = info.GetInt("nSdkRetCode");
  task.m_nHttpStatusCode = info.GetInt("nHttpStatusCode");
  task.m_strSvrIp = info.GetString("strSvrIp");
  task.m_dwRetriedCount = info.GetDWord("dwRetriedCount");
  task.m_pTransferInfo = info;
}

// What a failed or removed download has written stays for a later attempt, if it is of any use.
void ReleaseWorkingFile(DownloadTask& task, bool spoilt = false) {
  // Emptying the member first makes a second call harmless. A failed download comes here from
  // OnDownloadComplete and again from FinishDownloadTask.
  const auto file = std::exchange(task.m_workingFile, nullptr);
  // Once a move has been posted, the job shares this file and may still be reading it, so it must
  // not be discarded here.
  if (!file || task.m_bMoving) return;
  tagZQFileStatus status = {};
  // A file whose status cannot be read, or that is empty, has nothing to resume from and goes as
  // well.
  if (spoilt || !FS::GetStatus(file->Path(), status) || status.size == 0) file->Discard();
}

// A folder may hold many thousands of files, and what one of them needed to reach the server is of
// no use once it has ended: its address, its access cookie and what the downloader said.
void ForgetTransfer(DownloadTask& task) {
  for (CZQStringW* text : {&task.m_strUrl, &task.m_strUrlPath, &task.m_strCookie, &task.m_strIp,
                           &task.m_strDns, &task.m_strSvrIp, &task.m_strTempFile}) {
    *text = CZQStringW();
  }
  task.m_pTransferInfo = Bag();
}

void ReportMoved(const tagFileTask& task) {
  // At least 1, so that a transfer that ends within one tick does not divide by zero below. The
  // figure reported is bytes per millisecond: 5,000,000 bytes in 2000 ms give 2500.
  const DWORD elapsed = std::max<DWORD>(TickNow() - task.m_dwStartTick, 1);
  ReportToDataReportService(kDownloadStepReport, L"", {1, 2, 2});
  ReportToDataReportService(kDownloadStepReport,
                            CZQStringW::Format(L"%llu", task.m_u64FileSize / elapsed), {2, 2, 0});
}

}  // namespace

// Deals with a duplicate first, then claims the local path, and only then makes a record, so a
// refusal leaves nothing to undo. No request goes out here: the task is queued, and
// ProcessDownloadTasks takes it on at a later tick.
tagFileTask* cTaskManager::AddNewDownLoadTask(DWORD dwUin, const CZQStringW& remotePath,
                                              const CZQStringW& localPath, uint64_t fileSize,
                                              DownloadType type, DWORD folderTaskId,
                                              const CZQStringW& folderPath, IZQData* extraData,
                                              bool replacesFile) {
  LogInfo(kLogTag,
          L"AddNewDownLoadTask strRemotePath = [%s] strLocalPath =[%s]  nFileSize = %llu "
          L"dwDownloadTaskType = %lu  dwFolderTaskID= %lu strFolderPath =[%s]",
          remotePath, localPath, fileSize, type, folderTaskId, folderPath);
  // A task that has ended since the last tick must not swallow its successor.
  if (m_downloads.contains(remotePath)) FinishDownloadTask(*m_downloads.at(remotePath));
  // Looked up afresh, because finishing an ended task takes it off the list and may also start the
  // next file of a folder.
  if (m_downloads.contains(remotePath)) return m_downloads.at(remotePath);
  // Another download, of any group or page, is writing there, so this one takes a numbered name.
  TargetClaim target = TargetClaim::Take(localPath);
  if (!target) target = TargetClaim::TakeFree(localPath);
  if (!target) return nullptr;  // No program could open a file there.
  const CZQStringW place = target.Path();

  const auto task = std::make_shared<DownloadTask>();
  task->m_dwTaskId = NextSequenceId();
  task->m_dwGroupUin = dwUin;
  task->m_nTaskState = TaskState::DownloadQueued;
  task->m_nDownloadTaskType = type;
  task->m_strLocalPath = place;
  // The record keeps the claim until FinishDownloadTask releases it, so the name stays reserved
  // through the transfer and the move.
  task->m_targetClaim = std::move(target);
  // Leave to replace covers only the path that was asked for. If the claim fell on another name, a
  // file that turns up there must not be overwritten.
  task->m_bReplacesFile = replacesFile && place == localPath;
  task->m_u64FileSize = fileSize;
  task->m_pExtraData = extraData;
  if (task->IsFolder()) {
    task->m_strFolderName = Util::FS::GetFileName(place);
    task->m_strFolderPath = remotePath;
  } else {
    task->m_strFileName = Util::FS::GetFileName(place);
    task->m_strRemotePath = remotePath;
  }
  if (type == DownloadType::FileOfFolder) {
    // OnFolderFileEnded finds the folder by its path and then compares this id, so a file of an
    // earlier download of the same folder is not counted towards a newer one.
    task->m_dwFolderTaskId = folderTaskId;
    task->m_strFolderPath = folderPath;
  }
  // This map owns the record, while m_downloads holds a plain pointer. Both are filled before the
  // notice below, so a listener can already find the task.
  m_tasksById[task->m_dwTaskId] = task;
  m_downloads[remotePath] = task.get();

  Notify(GroupShareEventType::NewTask, *task);
  ReportGroupDataItem(Util::Group::GetCodeByUin(dwUin), 0x8003D3C, 1);
  return task.get();
}

tagFileTask* cTaskManager::AddDownloadTaskSimple(DWORD dwUin, const CZQStringW& remotePath,
                                                 const CZQStringW& localPath, uint64_t fileSize) {
  return AddNewDownLoadTask(dwUin, remotePath, localPath, fileSize, DownloadType::SingleFile, 0,
                            L"", nullptr);
}

// Walks a copy of the list and finishes the ended tasks only after the walk, since finishing one
// may add the next file of its folder. Ended and paused tasks are still refreshed.
void cTaskManager::ProcessDownloadTasks() {
  std::vector<DownloadTask*> ended;
  for (DownloadTask* task : ValuesOf(m_downloads)) {
    if (IsEnded(*task)) {
      ended.push_back(task);
    } else if (task->m_nTaskState == TaskState::Downloading) {
      if (!task->IsSingleFile()) continue;  // A folder tells its progress file by file.
      SampleSpeed(*task);
    } else if (!task->m_bPaused) {
      AdvanceDownload(*task);
    }
    Refresh(*task);
  }
  for (DownloadTask* task : ended) FinishDownloadTask(*task);
}

// Acts only in the two states where the next move is the engine's. In the states between, the task
// waits for a reply, and a tick changes nothing.
void cTaskManager::AdvanceDownload(DownloadTask& task) {
  if (task.m_nTaskState == TaskState::DownloadAddressReceived) {
    StartCheckedDownload(task);
  } else if (task.m_nTaskState == TaskState::DownloadQueued) {
    task.IsFolder() ? RequestFolderList(task) : RequestDownloadInfo(task);
  }
}

HRESULT cTaskManager::ConfirmDangerFile(DownloadTask& task) {
  Notify(GroupShareEventType::SecurityStateChange, task);
  const bool dangerous = task.m_nSecurityType != SecurityType::None &&
                         task.m_nSecurityType != SecurityType::UnknownFile &&
                         task.m_nSecurityFlag == kSecurityFlagDangerous;
  if (!dangerous) return S_OK;
  EnterState(task, TaskState::DownloadRequested);  // Keeps the ticks inside the box off it.
  const int answer = ShowMessageBox(LoadText(L"Confirm_Download_Danger_File"),
                                    LoadText(L"Title_DownloadFile"), MB_ICONWARNING);
  // Only the answer 0 lets the download go on. Any other one makes StartCheckedDownload remove the
  // task.
  return answer == 0 ? S_OK : E_FAIL;
}

void cTaskManager::StartCheckedDownload(DownloadTask& task) {
  if (FAILED(ConfirmDangerFile(task))) {
    RemoveTask(&task);
    return Report(L"0x8002706");
  }
  // The state has to change first, because StartDownload does nothing in any state but
  // Downloading.
  EnterState(task, TaskState::Downloading);
  StartDownload(task);
}

// Two writers on one working file would ruin it, so this does nothing unless it has none.
void cTaskManager::StartDownload(DownloadTask& task) {
  if (task.m_nTaskState != TaskState::Downloading || task.m_bPaused) return;
  // Both tests are needed: after a complete transfer the id is already cleared while the file is
  // still being moved.
  if (task.m_transferId || task.m_bMoving) return;
  LogInfo(kLogTag, L"StartDownload begin");
  LogInfo(kLogTag, L"CHttpClient Download begin");
  // The downloader may call back before its id is stored in m_transfers. The handlers then find no
  // task and offer the call to m_earlyCallbacks instead of losing it.
  m_earlyCallbacks.AroundStart([&] {
    task.m_transferId = StartTransfer(task, m_bDownloadHttps, m_downloaderSink);
    if (!task.m_transferId) {
      FailTask(task, TaskState::DownloadFailed, TaskErrorDetail::TransferNotStarted);
      return false;
    }
    m_transfers[*task.m_transferId] = &task;
    ReportToDataReportService(kDownloadStepReport, L"", {1, 2, 1});
    task.m_dwStartTick = task.m_dwSpeedTick = TickNow();
    // When the size is still unknown, this notice waits until OnDownloadProgress learns the total.
    if (task.m_u64FileSize != 0) Notify(GroupShareEventType::StartProgress, task);
    LogInfo(kLogTag, L"StartDownload end");
    return true;
  });
}

// Clears the id and the map entry before calling the downloader, so a callback made from within
// Stop finds no task. The working file stays with the task, which lets a later start resume from
// its size.
void cTaskManager::StopDownload(DownloadTask& task) {
  const auto transferId = std::exchange(task.m_transferId, std::nullopt);
  if (!transferId) return;
  m_transfers.erase(*transferId);
  if (const auto downloader = GetHostService<IZQVrxDownloader>()) downloader->Stop(*transferId);
}

// The engine ends with its chat, or with the client. A later download of a single file onto the
// same name takes up what it has written, through its resume record; nothing asks again for a
// folder's file under its name, nor for a thumbnail.
void cTaskManager::AbandonDownload(DownloadTask& task) {
  // The transfer is stopped first, so that the file is not discarded while the downloader is still
  // being told to write to it.
  StopDownload(task);
  if (!task.IsSingleFile() || task.m_pExtraData.GetBool("thumbnail")) {
    ReleaseWorkingFile(task, /*spoilt=*/true);
  }
}

// Null once the transfer has been stopped, so no late call reaches a paused or ended task.
DownloadTask* cTaskManager::FindTransfer(DWORD transferId) const {
  const auto entry = m_transfers.find(transferId);
  return entry == m_transfers.end() ? nullptr : entry->second;
}

void cTaskManager::OnDownloadStart(DWORD transferId) {
  const DownloadTask* task = FindTransfer(transferId);
  if (!task && m_earlyCallbacks.HoldBack([=, this] { OnDownloadStart(transferId); })) return;
  // StartTransfer sets the working file before it asks for an id, so a transfer found here has
  // been given one.
  if (task) task->m_workingFile->RecordCreationTime();
}

void cTaskManager::OnDownloadProgress(DWORD transferId, uint64_t total, uint64_t received) {
  DownloadTask* task = FindTransfer(transferId);
  if (!task &&
      m_earlyCallbacks.HoldBack([=, this] { OnDownloadProgress(transferId, total, received); })) {
    return;
  }
  if (!task) return;
  task->m_u64TransferredSize = received;
  // Happens once at most for a task: after this the size is no longer 0, so the start is not
  // announced again.
  if (task->m_u64FileSize == 0 && total != 0) {
    task->m_u64FileSize = total;
    Notify(GroupShareEventType::StartProgress, *task);
  }
}

// One failed try does not end the transfer. The id and the state stay as they are, and the final
// result comes through OnDownloadComplete.
HRESULT cTaskManager::OnDownloadOneTryFailed(DWORD transferId, TransferResult result,
                                             IZQData* info) {
  DownloadTask* task = FindTransfer(transferId);
  if (!task && m_earlyCallbacks.HoldBack([=, this, details = Bag(info)] {
        OnDownloadOneTryFailed(transferId, result, details);
      })) {
    return S_OK;
  }
  if (!task) {
    LogInfo(kLogTag, L"OnDownloadComplete Task is Invalid");
    return E_FAIL;
  }
  if (task->IsSingleFile()) {
    task->m_nErrorType = TaskErrorType::Transfer;
    ReportDownloadDetail(*task, result, info, m_bDownloadHttps);
  }
  return S_OK;
}

HRESULT cTaskManager::OnDownloadComplete(DWORD transferId, TransferResult result, IZQData* info) {
  DownloadTask* task = FindTransfer(transferId);
  // The raw pointer is wrapped in a Bag for the capture, since the held call may run after this
  // one has returned.
  if (!task && m_earlyCallbacks.HoldBack([=, this, details = Bag(info)] {
        OnDownloadComplete(transferId, result, details);
      })) {
    return S_OK;
  }
  if (!task) {
    LogInfo(kLogTag, L"OnDownloadComplete Task is Invalid");
    return E_FAIL;
  }
  // The id is dropped before the result is handled, so nothing done from here on can stop or look
  // up a transfer that is over.
  m_transfers.erase(transferId);
  task->m_transferId.reset();
  TakeTransferResult(*task, result, info);
  if (result == TransferResult::Ok) {
    // The task is not complete yet: it stays in Downloading, marked as moving, until
    // OnDownloadTaskEnd gets the result of the move.
    MoveDownloadedFile(*task);
    return S_OK;
  }
  FailTask(*task, TaskState::DownloadFailed, MapDownloaderResult(result));
  // The results from CannotCreate to Corrupt, both included, mark the file as spoilt. The test
  // rests on the order of the enum, so a value added between them is treated the same way.
  ReleaseWorkingFile(*task,
                     result >= TransferResult::CannotCreate && result <= TransferResult::Corrupt);
  if (task->IsSingleFile()) ReportDownloadDetail(*task, result, info, m_bDownloadHttps);
  return S_OK;
}

// The engine may be gone before the job ends, so the job carries all that it needs.
void cTaskManager::MoveDownloadedFile(DownloadTask& task) {
  // Set before the job is posted, so that neither StartDownload nor ReleaseWorkingFile touches the
  // file from now on.
  task.m_bMoving = true;
  PostToLogicLoop([weak = m_posted.GetOwnerWeakRef(), file = task.m_workingFile,
                   target = task.m_strLocalPath, replaces = task.m_bReplacesFile,
                   taskId = task.m_dwTaskId]() mutable {
    const auto savedAs = file->MoveTo(target, replaces);
    PostToMainLoop([weak, file = std::move(file), taskId, savedAs] {
      // The record is forgotten only after a successful move, and even when the engine has gone,
      // since this does not need it.
      if (savedAs) file->ForgetRecord();
      if (cTaskManager* engine = weak.Get()) engine->OnDownloadTaskEnd(taskId, savedAs);
    });
  });
}

void cTaskManager::OnDownloadTaskEnd(DWORD taskId, const std::optional<CZQStringW>& savedAs) {
  const auto hold = HoldHandler();
  auto& task = static_cast<DownloadTask&>(*m_tasksById.at(taskId));
  // The task may have been ended while the move was under way; its outcome is then settled and
  // must not be overwritten.
  if (IsEnded(task)) return;
  ReportMoved(task);
  task.m_u64TransferredSize = task.m_u64FileSize;
  if (savedAs) {
    // The file may have been saved under another name than the one asked for, so the record takes
    // over the real path.
    task.m_strLocalPath = *savedAs;
    task.m_strFileName = Util::FS::GetFileName(*savedAs);
    // Only the state changes here. The next pass of ProcessDownloadTasks takes the task off the
    // list and sends TaskComplete.
    EnterState(task, TaskState::DownloadComplete);
  } else {
    FailTask(task, TaskState::DownloadFailed, TaskErrorDetail::MoveFailed);
    LogInfo(kLogTag, L"OnDownloadTaskEnd  CopyFile[OSRoot:\\%s] to [%s] failed", task.m_strTempFile,
            task.m_strLocalPath);
    Notify(GroupShareEventType::TaskAbort, task);
  }
  Refresh(task);
  LogInfo(kLogTag, L"OnDownloadComplete succeed");
  if (task.IsSingleFile()) {
    ReportDownloadDetail(task, TransferResult::Ok, task.m_pTransferInfo, m_bDownloadHttps);
  }
}

// Does nothing for a task that is still running or has left the list already.
void cTaskManager::FinishDownloadTask(DownloadTask& task) {
  // Comparing the pointer matters: a newer task may be listed under the same key, and an old ended
  // one must not erase it.
  if (!IsEnded(task) || GetTask(task.Key(), TaskType::Download) != &task) return;
  // Leaves the list before anyone is told, so that a listener, or the folder's next file, can add
  // the same remote path again.
  m_downloads.erase(task.Key());
  m_finished.insert(task.m_dwTaskId);
  ReleaseWorkingFile(task);
  task.m_targetClaim.Release();

  const bool complete = task.m_nTaskState == TaskState::DownloadComplete;
  Notify(complete ? GroupShareEventType::TaskComplete : GroupShareEventType::TaskAbort, task);
  if (task.IsSingleFile()) {
    ReportDownload(task, m_bDownloadHttps);
  } else if (!task.IsFolder()) {
    // This is what keeps a folder going: it counts the file as done and starts the next one, or
    // completes the folder after the last.
    OnFolderFileEnded(task);
    // The record itself stays in m_tasksById, so its texts are cleared here, after the listeners
    // and the folder have had their turn.
    ForgetTransfer(task);
  }
}
