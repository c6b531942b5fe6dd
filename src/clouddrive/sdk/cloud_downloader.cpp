#include "clouddrive/sdk/cloud_downloader.h"

#include "clouddrive/sdk/callback_switch.h"
#include "clouddrive/sdk/download_wrapper.h"
#include "clouddrive/sdk/sdk_client.h"
#include "clouddrive/sdk/unended_tasks.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/working_file_ownership.h"
#include "host/file_system.h"

namespace {

constexpr UINT kConnectCallId = 10001;
// What a finished file that is not the size the request or the SDK gave fails with.
constexpr DWORD kWrongSize = ERROR_INVALID_DATA;

// The SDK tells no version of the file, so the size that the request gives stands for one: without
// it, nothing is gone on from.
WorkingFileOrigin OriginOf(const DownloadParam& request) {
  return {request.m_strUrl, request.m_u64FileSize};
}

// The SDK writes the name that it is given with its extension appended, and once it has all of the
// file renames that to the name, over whatever is there. So it is given a name beside the target
// where neither is a file of the user's, and the file leaves for the target only once its size is
// right.
bool ClaimWorkingFiles(PxDownloadTask& task) {
  const WorkingNames names = {MakeOSRootPath(task.m_strSavePath + kCloudSdkTempExt), true,
                              kCloudSdkTempExt};
  ClaimedWorkingFile claimed = ClaimWorkingFile(task.m_strSavePath, names, OriginOf(task));
  task.m_workingClaim = std::move(claimed.name);
  task.m_partialClaim = std::move(claimed.file);
  return static_cast<bool>(task.m_partialClaim);
}

// A short body can end like a whole one, so only a size that the request or the SDK gave tells
// them apart.
bool HasTheSizeGiven(const PxDownloadTask& task) {
  const uint64_t given = task.m_u64FileSize != 0 ? task.m_u64FileSize : task.m_u64SdkTotal;
  tagZQFileStatus status = {};
  return given == 0 || (FS::GetStatus(task.WorkingFile(), status) && status.size == given);
}

CZQStringW WithoutBackslash(const CZQStringW& folder) {
  return folder.View().ends_with(L'\\') ? folder.Left(folder.GetLength() - 1) : folder;
}

CZQStringW FolderOf(const DownloadParam& request) {
  return WithoutBackslash(Util::FS::GetParentFolder(request.m_strSavePath));
}

// In the form that has no limit on its length. A network path cannot take that prefix.
CZQStringW LongFolderOf(const DownloadParam& request) {
  CZQStringW folder = Util::FS::GetParentFolder(request.m_strSavePath);
  if (!folder.View().starts_with(LR"(\\)")) folder = LR"(\\?\)" + folder;
  wchar_t longName[1024];
  const DWORD length = GetLongPathNameW(folder, longName, ARRAYSIZE(longName));
  return WithoutBackslash(length > 0 && length < ARRAYSIZE(longName) ? CZQStringW(longName)
                                                                     : folder);
}

}  // namespace

template <class Event, class... Args>
void CPxDownloaderBase::Fire(const PxDownloadTask& task, Event event, Args... args) {
  if (const auto sink = task.m_pEventSink) (sink.Get()->*event)(this, task.m_u64TaskId, args...);
}

CPxDownloaderBase::CPxDownloaderBase() {
  using Self = CPxDownloaderBase;
  m_sdkSink.Bind<&IPXDownloadEventSink::OnDownloadCancelled>(this, &Self::OnDownloadCancelled);
  m_sdkSink.Bind<&IPXDownloadEventSink::OnDownloadProgress>(this, &Self::OnDownloadProgress);
  m_sdkSink.Bind<&IPXDownloadEventSink::OnDownloadFinish>(this, &Self::OnDownloadFinish);
  m_asyncSink.Bind<&IZQAsyncCallback::OnAsyncCall>(this, &Self::OnAsyncCall);
}

STDMETHODIMP CPxDownloaderBase::Init() {
  return NoThrow([this] {
    const CComPtr<IPXDownloadWrapper> wrapper = Make<CPXDownloadWrapper>();
    if (FAILED(wrapper->Init(CZQBSTR(SdkClient::Root()).Get(), CZQBSTR(SdkClient::kName).Get(),
                             CZQBSTR(SdkClient::kPlatform).Get(),
                             CZQBSTR(SdkClient::Version()).Get(), CZQBSTR(L"PC").Get(),
                             CZQBSTR(SdkClient::kId).Get()))) {
      return E_FAIL;
    }
    wrapper->SetEventSink(SwitchToMainLoop(m_sdkSink.Get()));
    m_wrapper = wrapper;
    return S_OK;
  });
}

STDMETHODIMP CPxDownloaderBase::Download(LPCWSTR url, LPCWSTR referrer, LPCWSTR savePath,
                                         LPCWSTR cookie, DWORD sizeLow, DWORD sizeHigh,
                                         IDownloaderEvent* sink, uint64_t* id) {
  if (!m_wrapper) {
    LogError(kCloudSdkLog, L"%s", L"pxDownlaod failed cause pxdownload null");
    return E_FAIL;
  }
  if (!id) return E_POINTER;
  return NoThrow([&] {
    PxDownloadTask task(url, referrer, cookie, sizeLow, sizeHigh, savePath);
    task.m_pEventSink = sink;
    return AddTask(std::move(task), *id);
  });
}

HRESULT CPxDownloaderBase::AddTask(PxDownloadTask task, uint64_t& id) {
  task.m_claim = TargetClaim::Take(MakeOSRootPath(task.m_strSavePath));
  if (!task.m_claim || !ClaimWorkingFiles(task)) return kTargetBusy;
  task.m_u64TaskId = ++m_lastTaskId;
  task.m_strTaskTag = CZQStringW::Format(L"%d", m_lastTaskId);
  LogInfo(kCloudSdkLog, L"pxDownlaod start taskhand(%d)", m_lastTaskId);
  const HRESULT hr = BeginTransfer(task, LongFolderOf(task));
  if (FAILED(hr)) return hr;

  id = task.m_u64TaskId;
  m_started.push_back(task);
  m_started.back().ReleaseClaims();  // Only the task holds them, not its copy for the next events.
  m_tasks.emplace(id, std::move(task));
  ZQTimer::SetAsyncCallback(m_asyncSink, kConnectCallId);
  return hr;
}

STDMETHODIMP CPxDownloaderBase::Cancel(uint64_t id) {
  PxDownloadTask* task = FindTask(id);
  if (!task) return E_FAIL;
  return NoThrow([&, hold = KeepAlive()] {
    m_wrapper->StopTask(CZQBSTR(task->m_strSdkTaskKey).Get());
    DeleteFilesOf(*task);
    // The sink may start another download there at once, which takes other working files.
    task->m_claim.Release();
    LetGo(*task, task->TakeWorkingClaims(), DeletionOf(*task));
    Fire(*task, &IDownloaderEvent::OnDownloadCancel);
    m_tasks.erase(id);
  });
}

// The SDK is the process's, so its tasks would go on writing after this downloader has gone.
STDMETHODIMP CPxDownloaderBase::Uninit() {
  for (auto& [id, task] : std::exchange(m_tasks, {})) {
    if (m_idsByKey.contains(task.m_strSdkTaskKey)) {
      m_wrapper->StopTask(CZQBSTR(task.m_strSdkTaskKey).Get());
    }
    LetGo(task, task.TakeClaims(), {});
  }
  m_idsByKey.clear();
  m_started.clear();
  return S_OK;
}

STDMETHODIMP CPxDownloaderBase::Pause(uint64_t id) {
  PxDownloadTask* task = FindTask(id);
  if (!task) return E_FAIL;
  m_wrapper->StopTask(CZQBSTR(task->m_strSdkTaskKey).Get());
  task->m_nState = DownloaderTaskState::Paused;
  Fire(*task, &IDownloaderEvent::OnDownloadPause);
  return S_OK;
}

STDMETHODIMP CPxDownloaderBase::Resume(uint64_t id) {
  PxDownloadTask* task = FindTask(id);
  if (!task) return E_FAIL;
  if (task->m_nState != DownloaderTaskState::Paused) return S_FALSE;
  return NoThrow([&] {
    if (FAILED(BeginTransfer(*task, FolderOf(*task)))) return E_FAIL;
    task->m_nState = DownloaderTaskState::Running;
    Fire(*task, &IDownloaderEvent::OnDownloadResume);
    return S_OK;
  });
}

STDMETHODIMP CPxDownloaderBase::GetTempFileExt(BSTR* extension) {
  if (!extension) return E_POINTER;
  *extension = SysAllocString(kCloudSdkTempExt);
  return S_OK;
}

PxDownloadTask* CPxDownloaderBase::FindTask(uint64_t id) {
  const auto entry = m_tasks.find(id);
  return entry == m_tasks.end() ? nullptr : &entry->second;
}

// The SDK goes on from a partial file that it finds, so one of ours that cannot be gone on from
// goes first, and a new one is recorded before the SDK starts. A partial file that has become
// another, the user's, is not written.
HRESULT CPxDownloaderBase::BeginTransfer(PxDownloadTask& task, const CZQStringW& folder) {
  const auto begun = BeginWorkingFile(task.m_strSavePath, task.PartialFile(), OriginOf(task));
  if (!begun) return E_FAIL;
  const HRESULT hr = StartTransfer(task, folder);
  if (FAILED(hr) && !begun->resumed) DeleteOwnWorkingFile(task.PartialFile(), task.WorkingFile());
  return hr;
}

// Changes nothing unless the SDK both takes the task and starts it.
HRESULT CPxDownloaderBase::StartTransfer(PxDownloadTask& task, const CZQStringW& folder) {
  CZQBSTR key;
  HRESULT hr = m_wrapper->AddTask(Util::Contact::GetSelfUin(), task.m_u64FileSize,
                                  CZQBSTR(Util::FS::GetFileName(task.WorkingFile())).Get(),
                                  CZQBSTR(folder).Get(), CZQBSTR(task.m_strTaskTag).Get(),
                                  CZQBSTR(task.m_strUrl).Get(), CZQBSTR(L"").Get(),
                                  CZQBSTR(L"").Get(), CZQBSTR(task.m_strCookie).Get(), key.Put());
  if (SUCCEEDED(hr)) hr = m_wrapper->StartTask(key.Get());
  if (FAILED(hr)) return hr;
  m_idsByKey.erase(std::exchange(task.m_strSdkTaskKey, key));
  m_idsByKey[task.m_strSdkTaskKey] = task.m_u64TaskId;
  return hr;
}

// Until the SDK says that it has stopped a task, the task's files stay claimed, whatever becomes of
// this downloader, and `cleanup` waits: the SDK may write on, and even finish the file, until then.
void CPxDownloaderBase::LetGo(const PxDownloadTask& task, std::vector<TargetClaim> claims,
                              std::function<void()> cleanup) {
  if (m_idsByKey.erase(task.m_strSdkTaskKey) > 0) {
    return HoldUntilTaskEnds(task.m_strSdkTaskKey, std::move(claims), std::move(cleanup));
  }
  if (cleanup) cleanup();
}

std::function<void()> CPxDownloaderBase::DeletionOf(const PxDownloadTask& task) {
  return [partial = task.PartialFile(), whole = task.WorkingFile()] {
    DeleteOwnWorkingFile(partial, whole);
  };
}

// The partial file and the whole one, each as far as our record names it.
void CPxDownloaderBase::DeleteFilesOf(const PxDownloadTask& task) {
  m_wrapper->DeleteTaskFiles(CZQBSTR(FolderOf(task)).Get(),
                             CZQBSTR(Util::FS::GetFileName(task.WorkingFile())).Get());
  DeletionOf(task)();
}

DWORD CPxDownloaderBase::MoveIntoPlace(const PxDownloadTask& task) {
  if (!HasTheSizeGiven(task)) return kWrongSize;
  return RenameFileUnderOSRoot(task.WorkingFile(), task.m_strSavePath) ? ERROR_SUCCESS
                                                                       : ERROR_CANNOT_MAKE;
}

void CPxDownloaderBase::OnAsyncCall(UINT id) {
  if (id != kConnectCallId) return;
  for (const PxDownloadTask& task : std::exchange(m_started, {})) {
    Fire(task, &IDownloaderEvent::OnDownloadConnecting);
    Fire(task, &IDownloaderEvent::OnDownloadConnected);
  }
}

// This also follows a pause, so the task stays.
HRESULT CPxDownloaderBase::OnDownloadCancelled(LPCWSTR key) {
  return m_idsByKey.erase(key) > 0 ? S_OK : E_FAIL;
}

HRESULT CPxDownloaderBase::OnDownloadProgress(LPCWSTR key, PXDownloadProgress progress) {
  const auto known = m_idsByKey.find(key);
  if (known == m_idsByKey.end()) return E_FAIL;
  if (PxDownloadTask* task = FindTask(known->second)) {
    if (progress.total > 0) task->m_u64SdkTotal = progress.total;
    const auto total = static_cast<float>(progress.total);
    task->m_fPercent = progress.total == 0 ? 0 : static_cast<float>(progress.done) / total * 100;
    Fire(*task, &IDownloaderEvent::OnDownloadProgress, task->m_fPercent, progress.speed);
  }
  return S_OK;
}

HRESULT CPxDownloaderBase::OnDownloadFinish(LPCWSTR path, LPCWSTR key, DWORD error) {
  LogInfo(kCloudSdkLog, L"cirrum Download Finish path(%s),nErrCode(%d)", path, error);
  const auto known = m_idsByKey.extract(key);
  if (!known) return E_FAIL;
  if (PxDownloadTask* task = FindTask(known.mapped())) {
    if (!error) error = MoveIntoPlace(*task);
    if (error) {
      DeleteFilesOf(*task);
    } else {
      ForgetRecord(task->PartialFile());
    }
    task->ReleaseClaims();
    Fire(*task, &IDownloaderEvent::OnDownloadComplete, error);
  }
  m_tasks.erase(known.mapped());
  return S_OK;
}
