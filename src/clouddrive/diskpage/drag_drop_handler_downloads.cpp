// The disk page's downloads.
#include "clouddrive/diskpage/drag_drop_handler.h"
#include "clouddrive/shared/save_target.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/target_claim.h"
#include "host/dialogs.h"

namespace {

constexpr DWORD kAllDownloadEvents = 31;
constexpr wchar_t kWorkingFileSuffix[] = L".part";

int ShowBox(const CZQStringW& text, LPCWSTR captionKey, UINT buttons = MB_OK) {
  return Util::Misc::MessageBoxW(nullptr, text, LoadText(captionKey), buttons | MB_ICONINFORMATION);
}

// What follows the last dot; without one, the last underscore; without that, the whole name.
CZQStringW ExtensionOf(const CZQStringW& name) {
  const int dot = name.ReverseFind(L'.');
  return name.Mid((dot >= 0 ? dot : name.ReverseFind(L'_')) + 1);
}

void ShowOccupied(const DragDownloadTask& task) {
  ShowBox(LoadTextAbout(L"TEXT_FileIsOccupied", task.fileName), L"Tip_FileIsOccupied");
}

void ShowDownloadError(const DragDownloadTask& task) {
  ShowBox(LoadTextAbout(L"TEXT_DownloadError", task.fileName), L"Tip_DownloadError");
}

// The service writes the path that it is given, so it gets a working file beside the target,
// never the user's file. Says why when either is taken, or too long for every program to open.
bool ClaimTarget(DragDownloadTask& task) {
  task.target = TargetClaim::Take(task.savePath);
  if (task.target) task.workingFile = TargetClaim::TakeFree(task.savePath + kWorkingFileSuffix);
  if (task.workingFile) return true;
  if (!task.target && TargetClaim::IsClaimed(task.savePath)) {
    ShowOccupied(task);
  } else {
    ShowDownloadError(task);
  }
  task.target.Release();
  return false;
}

// A rename within the folder, so the target is never half-written. It replaces only the file that
// the user agreed to replace.
bool MoveIntoPlace(const DragDownloadTask& task) {
  return MayTakePlace(task.savePath) &&
         MoveFileExW(FS::ConvertToPureFile(task.workingFile.Path()),
                     FS::ConvertToPureFile(task.savePath),
                     task.ownsSavePath ? 0 : MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

std::optional<DragDownloadTask> CIEDragDropHandler::TaskOf(const PageCall& call) {
  if (call.Count() != 3 || call.Text(1) == L"0") return std::nullopt;
  return DragDownloadTask::FromPage(call.Text(0), call.Text(1), call.Text(2));
}

HRESULT CIEDragDropHandler::ClickDownload(const PageCall& call) {
  auto task = TaskOf(call);
  if (!task) return call.Answer(false, E_FAIL);
  const CZQStringW name = MakeSafeFileName(task->fileName);
  const auto chosen = AskSavePath(name, ExtensionOf(name), WindowOf(m_web));
  if (!chosen) return call.Answer(false);

  task->savePath = MakeOSRootPath(*chosen);
  const bool started = CheckBeforeDownload(*task) && SUCCEEDED(AddTask(*task));
  return call.Answer(started, started ? S_OK : E_FAIL);
}

HRESULT CIEDragDropHandler::AbortDownload(const PageCall& call) {
  const auto running = std::ranges::find(m_runningTasks, call.Text(0), &DragDownloadTask::taskId);
  if (call.Count() != 1 || running == m_runningTasks.end()) return call.Answer(false, E_FAIL);
  // The service may report from inside its call.
  const DragDownloadTask task = *running;  // NOLINT(performance-unnecessary-copy-initialization)
  if (FAILED(m_downloader->CancelTask(task.handle))) return call.Answer(false, E_FAIL);
  RemoveTask(task.handle);
  FS::DeleteFileW(task.workingFile.Path());
  return call.Answer(true);
}

// Says why when it refuses. After the host's exit it starts nothing: the host lets the plug-in go.
bool CIEDragDropHandler::CheckBeforeDownload(DragDownloadTask& task) {
  if (m_exited || !m_downloader || !FitsBesideRunningTasks(task)) return false;
  const TargetVerdict verdict =
      CheckSaveTarget({task.savePath, task.size, [&] { return ConfirmOverwrite(task); }});
  if (verdict == TargetVerdict::Occupied) {
    ShowOccupied(task);
  } else if (verdict == TargetVerdict::NoSpace) {
    ShowBox(LoadText(L"TEXT_NoFreeSpace"), L"Tip_NoFreeSpace");
  }
  task.ownsSavePath = verdict == TargetVerdict::Free;
  const bool allowed = verdict == TargetVerdict::Free || verdict == TargetVerdict::Replaceable;
  return allowed && ClaimTarget(task);
}

void CIEDragDropHandler::ShowDownloadLimit() {
  ShowBox(LoadDownloadLimitText(), L"Tip_MaxRunningTask");
}

bool CIEDragDropHandler::FitsBesideRunningTasks(const DragDownloadTask& task) const {
  if (m_runningTasks.size() >= kMaxRunningDownloads) {
    ShowDownloadLimit();
    return false;
  }
  // By this page or by anything else of the plug-in.
  const bool beingWritten = TargetClaim::IsClaimed(task.savePath);
  if (beingWritten) ShowOccupied(task);
  return !beingWritten;
}

bool CIEDragDropHandler::ConfirmOverwrite(const DragDownloadTask& task) const {
  const CZQStringW question = LoadTextAbout(L"TEXT_CoverOrNot", task.fileName);
  // The box has no owner, so the page can start other downloads while it is up.
  return ShowBox(question, L"Tip_CoverOrNot", MB_YESNO) == IDYES && FitsBesideRunningTasks(task);
}

// After CheckBeforeDownload, which claims what the task writes.
HRESULT CIEDragDropHandler::AddTask(DragDownloadTask task) {
  const CZQStringW source = task.Address();
  if (FAILED(m_downloader->CreateTask(source, 0, task.workingFile.Path(), &task.handle))) {
    return E_FAIL;
  }
  m_runningTasks.push_back(task);
  m_holdWhileDownloading = KeepAlive();
  m_downloader->SetEventMask(task.handle, kAllDownloadEvents);
  m_downloader->SetActive(TRUE);
  return m_owner->OnAddTask(task.taskId, task.fileName, task.size);
}

// The drag has ended, so only a box can tell of a download that does not start.
void CIEDragDropHandler::AddDroppedTask(const DragDownloadTask& task) {
  if (SUCCEEDED(AddTask(task))) return;
  const bool started = std::ranges::find(m_runningTasks, task.taskId, &DragDownloadTask::taskId) !=
                       m_runningTasks.end();
  if (!started) ShowDownloadError(task);
}

DragDownloadTask* CIEDragDropHandler::FindRunning(DWORD handle) {
  const auto task = std::ranges::find(m_runningTasks, handle, &DragDownloadTask::handle);
  return task == m_runningTasks.end() ? nullptr : &*task;
}

void CIEDragDropHandler::RemoveTask(DWORD handle) {
  std::erase_if(m_runningTasks, [handle](const auto& task) { return task.handle == handle; });
  // The caller of the event or of the page function holds this object still.
  if (m_runningTasks.empty()) m_holdWhileDownloading = nullptr;
}

// The page may abort the task from inside any event, so each passes a copy of the id.

HRESULT CIEDragDropHandler::OnConnecting(DWORD handle) {
  const DragDownloadTask* task = FindRunning(handle);
  return task ? m_owner->OnConnecting(CZQStringW(task->taskId)) : E_FAIL;
}

HRESULT CIEDragDropHandler::OnConnected(DWORD handle) {
  const DragDownloadTask* task = FindRunning(handle);
  return task ? m_owner->OnConnected(CZQStringW(task->taskId)) : E_FAIL;
}

HRESULT CIEDragDropHandler::OnProgress(DWORD handle, double fraction) {
  DragDownloadTask* task = FindRunning(handle);
  const auto speed = task ? task->SampleSpeed(fraction, TickNow()) : std::nullopt;
  if (!speed) return E_FAIL;
  const auto percent = CZQStringW::Format(L"%d%%", static_cast<int>(fraction * 100.0));
  return m_owner->OnProgress(CZQStringW(task->taskId), percent, *speed);
}

HRESULT CIEDragDropHandler::OnComplete(DWORD handle, DWORD, LPCWSTR, DWORD result, BOOL* handled) {
  const DragDownloadTask* running = FindRunning(handle);
  if (!running) return E_FAIL;
  DragDownloadTask task = *running;
  RemoveTask(handle);

  if (IsP2PSuccess(result) && !MoveIntoPlace(task)) result = ERROR_WRITE_FAULT;
  if (!IsP2PSuccess(result)) FS::DeleteFileW(task.workingFile.Path());
  // Before the page hears of it: it may start the same download again at once.
  task.target.Release();
  task.workingFile.Release();
  m_owner->OnComplete(task.taskId, task.savePath, result);
  if (!IsP2PSuccess(result)) ShowDownloadError(task);
  if (handled) *handled = TRUE;
  return S_OK;
}

// The service ends with the host, and what it wrote so far is of use to nobody: no later start
// resumes it.
void CIEDragDropHandler::OnHostExit() {
  m_exited = true;
  for (const DragDownloadTask& task : std::exchange(m_runningTasks, {})) {
    m_downloader->CancelTask(task.handle);
    FS::DeleteFileW(task.workingFile.Path());
  }
  m_holdWhileDownloading = nullptr;
}
