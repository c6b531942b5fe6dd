#include "downloads/accelerated_downloader.h"

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/working_file_ownership.h"

namespace {

constexpr DWORD kClientId = 120211;
constexpr DWORD kPriority = 100;
constexpr UINT kConnectCallId = 1881;

// The service knows no version of the file, so the size that the request gives stands for one:
// without it, nothing is gone on from.
WorkingFileOrigin OriginOf(const TaskInfo& task) { return {task.m_strUrl, task.m_u64FileSize}; }

}  // namespace

CXQDownloaderImpl::CXQDownloaderImpl() : CDownloaderBase(DownloaderType::Accelerated, 0) {
  using Self = CXQDownloaderImpl;
  m_pAsyncSink.Bind<&IZQAsyncCallback::OnAsyncCall>(this, &Self::OnAsyncCall);
  m_pDownloadSink.Bind<&IXQDownloadSink::OnDownloadPercent>(this, &Self::OnDownloadPercent);
  m_pDownloadSink.Bind<&IXQDownloadSink::OnDownloadComplete>(this, &Self::OnDownloadComplete);
}

// The service names its working file for the target, and goes on from a file that it finds there,
// so that name must be free or ours: a file of the user's is never the head of a download.
HRESULT CXQDownloaderImpl::TakeWorkingFile(TaskInfo& task, const CZQStringW& proposed) {
  if (TargetClaim::IsClaimed(proposed)) return kTargetBusy;
  task.m_workingClaim =
      ClaimWorkingFile(task.m_strSavePath, {proposed, false, {}}, OriginOf(task)).file;
  return task.m_workingClaim ? S_OK : E_FAIL;
}

HRESULT CXQDownloaderImpl::DoCreateTask(const TaskInfo& task, uint64_t& handle) {
  const Bag request = Bag::Create()
                          .Set("strUrl", task.m_strUrl)
                          .Set("strReferer", task.m_strRefUrl)
                          .Set("strCookie", task.m_strCookie)
                          .Set("u64FileSize", task.m_u64FileSize)
                          .Set("strFileName", task.m_strSavePath);
  const auto service = GetHostService<IXQDownloadService>();
  if (!service) return E_FAIL;
  // The service goes on from what it finds there, so that must be ours, recorded before it starts.
  const auto begun = BeginWorkingFile(task.m_strSavePath, task.WorkingFile(), OriginOf(task));
  if (!begun) return E_FAIL;
  uint64_t started = kNoTransferHandle;
  if (FAILED(service->StartTask(kClientId, kPriority, request, m_pDownloadSink, &started))) {
    LogError(kDownloadLog, L"CXQDownloaderImpl::DoCreateTask Fail");
    if (!begun->resumed) DeleteOwnWorkingFile(task.WorkingFile());
    return E_FAIL;
  }
  handle = started;
  m_vecPendingConnect.push_back(handle);
  ZQTimer::SetAsyncCallback(m_pAsyncSink, kConnectCallId);
  return S_OK;
}

void CXQDownloaderImpl::DoCancel(uint64_t handle) {
  if (static_cast<int64_t>(handle) <= 0 || std::erase(m_vecFinished, handle) > 0) return;
  if (const auto service = GetHostService<IXQDownloadService>()) service->StopTask(handle);
}

HRESULT CXQDownloaderImpl::DoUninit() {
  m_vecPendingConnect.clear();
  return S_OK;
}

void CXQDownloaderImpl::OnAsyncCall(UINT id) {
  if (id != kConnectCallId) return;
  for (const uint64_t handle : std::exchange(m_vecPendingConnect, {})) {
    OnTaskConnecting(handle);
    OnTaskConnected(handle);
  }
}

void CXQDownloaderImpl::OnDownloadPercent(uint64_t handle, DWORD tenths, DWORD speed) {
  OnTaskProgress(handle, static_cast<float>(tenths) / 10, static_cast<int>(speed));
}

void CXQDownloaderImpl::OnDownloadComplete(uint64_t handle, DWORD error) {
  if (!FindTaskByHandle(handle)) return;
  m_vecFinished.push_back(handle);
  OnTaskFinished(handle, error);
}
