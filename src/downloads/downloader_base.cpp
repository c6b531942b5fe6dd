#include "downloads/downloader_base.h"

#include "downloads/leftover_files.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/working_file_ownership.h"
#include "frame/hostsdk/writable_target.h"

namespace {

DWORD Low(uint64_t value) { return static_cast<DWORD>(value); }

void LogStep(LogLevel level, LPCWSTR step, const TaskInfo& task) {
  Log(level, kDownloadLog, L"%s  TaskId(%d)  TaskHandle(%d)", step, Low(task.m_u64TaskId),
      Low(task.m_u64Handle));
}

}  // namespace

template <class Event, class... Args>
HRESULT CDownloaderBase::Fire(const TaskInfo& task, Event event, Args... args) {
  if (const auto sink = task.m_pEventSink) (sink.Get()->*event)(this, task.m_u64TaskId, args...);
  return S_OK;
}

template <class Work>
HRESULT CDownloaderBase::WithTask(TaskInfo* task, Work work) {
  const auto hold = KeepAlive();
  return task ? NoThrow([&] { return work(*task); }) : E_FAIL;
}

void CDownloaderBase::FinalRelease() {
  Uninit();
  NoThrow(DeletePendingFiles);
}

STDMETHODIMP CDownloaderBase::Init() { return std::exchange(m_bInited, true) ? S_FALSE : S_OK; }

STDMETHODIMP CDownloaderBase::Uninit() {
  if (!std::exchange(m_bInited, false)) return S_FALSE;
  return NoThrow([this] {
    m_mapHandles.clear();
    for (const auto& [id, task] : std::exchange(m_mapTasks, {})) {
      if (task.m_u64Handle != kNoTransferHandle) DoCancel(task.m_u64Handle);
    }
    DoUninit();
  });
}

STDMETHODIMP CDownloaderBase::Download(LPCWSTR url, LPCWSTR referrer, LPCWSTR savePath,
                                       LPCWSTR cookie, DWORD sizeLow, DWORD sizeHigh,
                                       IDownloaderEvent* sink, uint64_t* id) {
  if (!m_bInited) return E_FAIL;
  if (!id) return E_POINTER;
  *id = kNoDownloadTask;
  return NoThrow([&] {
    TaskInfo task(url, referrer, cookie, sizeLow, sizeHigh, savePath);
    task.m_pEventSink = sink;
    return AddTask(std::move(task), *id);
  });
}

HRESULT CDownloaderBase::AddTask(TaskInfo task, uint64_t& id) {
  // Nor its working file, which is longer: a file that no program could open.
  const CZQStringW working = MakeOSRootPath(task.m_strSavePath + kTempFileExt);
  if (!FitsPathLimit(working)) return E_INVALIDARG;
  if (const auto fault = FindTargetFault(MakeOSRootPath(task.m_strSavePath))) return fault.Code();
  task.m_claim = TargetClaim::Take(MakeOSRootPath(task.m_strSavePath));
  if (!task.m_claim) {
    LogError(kDownloadLog, L"CDownloaderBase::Download  SavePath(%s) is being downloaded",
             task.m_strSavePath);
    return kTargetBusy;
  }
  if (const HRESULT hr = TakeWorkingFile(task, working); FAILED(hr)) {
    LogError(kDownloadLog, L"CDownloaderBase::Download  WorkingFile(%s) is not free hr(%x)",
             working, hr);
    return hr;
  }
  // Left for later, the cleanup after an earlier attempt would take this one's files.
  DeletePendingFilesOf(task.WorkingFile());
  if (const HRESULT hr = CreateTask(task); FAILED(hr)) return hr;

  id = task.m_u64TaskId = ++m_nLastTaskId;
  task.m_nState = DownloaderTaskState::Running;
  LogStep(LogLevel::Info, L"CDownloaderBase::Download", task);
  m_mapHandles[task.m_u64Handle] = id;
  m_mapTasks.emplace(id, std::move(task));
  return S_OK;
}

STDMETHODIMP CDownloaderBase::Cancel(uint64_t id) {
  return WithTask(FindTask(id), [&](TaskInfo& task) {
    LogStep(LogLevel::Error, L"CDownloaderBase::Cancel", task);
    DeleteTask(task, Files::Delete);
    // The sink may start another download there at once.
    task.m_claim.Release();
    task.m_workingClaim.Release();
    Fire(task, &IDownloaderEvent::OnDownloadCancel);
    m_mapTasks.erase(id);
  });
}

STDMETHODIMP CDownloaderBase::Pause(uint64_t id) {
  return WithTask(FindTask(id), [this](TaskInfo& task) {
    LogStep(LogLevel::Error, L"CDownloaderBase::Pause", task);
    DeleteTask(task, Files::Keep);
    task.m_nState = DownloaderTaskState::Paused;
    Fire(task, &IDownloaderEvent::OnDownloadPause);
  });
}

STDMETHODIMP CDownloaderBase::Resume(uint64_t id) {
  return WithTask(FindTask(id), [&](TaskInfo& task) {
    if (task.m_nState != DownloaderTaskState::Paused) return S_FALSE;
    if (FAILED(CreateTask(task))) return E_FAIL;
    LogStep(LogLevel::Error, L"CDownloaderBase::Resume", task);
    m_mapHandles[task.m_u64Handle] = id;
    task.m_nState = DownloaderTaskState::Running;
    return Fire(task, &IDownloaderEvent::OnDownloadResume);
  });
}

STDMETHODIMP CDownloaderBase::SetTaskUserData(uint64_t id, LPCWSTR text) {
  return WithTask(FindTask(id), [text](TaskInfo& task) { task.m_bstrUserData = text; });
}

STDMETHODIMP CDownloaderBase::GetTaskUserData(uint64_t id, BSTR* text) {
  if (!text) return E_POINTER;
  return WithTask(FindTask(id),
                  [text](TaskInfo& task) { *text = task.m_bstrUserData.AllocSysString(); });
}

STDMETHODIMP CDownloaderBase::GetTempFileExt(BSTR* extension) {
  if (!extension) return E_POINTER;
  *extension = SysAllocString(kTempFileExt);
  return S_OK;
}

HRESULT CDownloaderBase::OnTaskConnecting(uint64_t handle) {
  return WithTask(FindTaskByHandle(handle),
                  [this](TaskInfo& task) { Fire(task, &IDownloaderEvent::OnDownloadConnecting); });
}

HRESULT CDownloaderBase::OnTaskConnected(uint64_t handle) {
  return WithTask(FindTaskByHandle(handle),
                  [this](TaskInfo& task) { Fire(task, &IDownloaderEvent::OnDownloadConnected); });
}

HRESULT CDownloaderBase::OnTaskProgress(uint64_t handle, float percent, int speed) {
  return WithTask(FindTaskByHandle(handle),
                  [&](TaskInfo& task) { FireProgress(task, percent, speed); });
}

HRESULT CDownloaderBase::OnTaskFinished(uint64_t handle, DWORD error) {
  return WithTask(FindTaskByHandle(handle), [&](TaskInfo& task) {
    const uint64_t id = task.m_u64TaskId;
    DeleteTask(task, error ? Files::Delete : Files::Keep);
    if (!error) {
      // Whole, the file is no working file. A record of ours beside the target named the file that
      // this one has replaced.
      ForgetRecord(task.WorkingFile());
      ForgetRecord(task.m_strSavePath);
      FireProgress(task, 100, 0);
    }
    if (!FindTask(id)) return;  // Its owner cancelled it on seeing that.

    task.m_nState = error ? DownloaderTaskState::Failed : DownloaderTaskState::Completed;
    task.m_claim.Release();
    task.m_workingClaim.Release();
    LogError(kDownloadLog, L"FireComplte  TaskId(%d)  TaskHandle(%d)  dwErr(%d)", Low(id),
             Low(handle), error);
    Fire(task, &IDownloaderEvent::OnDownloadComplete, error);
    m_mapTasks.erase(id);
  });
}

TaskInfo* CDownloaderBase::FindTask(uint64_t id) {
  const auto entry = m_mapTasks.find(id);
  return entry == m_mapTasks.end() ? nullptr : &entry->second;
}

TaskInfo* CDownloaderBase::FindTaskByHandle(uint64_t handle) {
  const auto entry = m_mapHandles.find(handle);
  return entry == m_mapHandles.end() ? nullptr : FindTask(entry->second);
}

HRESULT CDownloaderBase::CreateTask(TaskInfo& task) {
  LogError(kDownloadLog, L"CDownloaderBase::CreateTask  Url(%s) RefUrl(%s)  SavePath(%s)",
           task.m_strUrl, task.m_strRefUrl, task.m_strSavePath);
  const HRESULT hr = DoCreateTask(task, task.m_u64Handle);
  LogStep(LogLevel::Error, CZQStringW::Format(L"CreateTask hr(%x)", hr), task);
  return hr;
}

// Ends the task's transfer. A paused task has none, and keeps its files for a later start.
void CDownloaderBase::DeleteTask(TaskInfo& task, Files files) {
  LogError(kDownloadLog, L"DeleteTask  TaskId(%d)", Low(task.m_u64TaskId));
  const uint64_t handle = std::exchange(task.m_u64Handle, kNoTransferHandle);
  if (m_mapHandles.erase(handle) == 0) return;
  DoCancel(handle);
  if (files == Files::Delete) QueueFileDeletion(task.WorkingFile());
}

void CDownloaderBase::FireProgress(TaskInfo& task, float percent, int speed) {
  LogError(kDownloadLog, L"FireProgress  TaskId(%d)  TaskHandle(%d)  PercentF(%f)",
           Low(task.m_u64TaskId), Low(task.m_u64Handle), percent);
  Fire(task, &IDownloaderEvent::OnDownloadProgress, percent, speed);
}
