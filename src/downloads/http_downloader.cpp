#include "downloads/http_downloader.h"

#include "downloads/leftover_files.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/posted_task.h"

namespace {

constexpr DWORD kIdsAfter = 200'000'000;

// This may run inside one of the client's own calls.
void DestroyLater(std::shared_ptr<CHttpClient> client) {
  client->CancelDownload();
  client->SetUIInterface(nullptr);
  PostToMainLoop([client = std::move(client)] {});
}

}  // namespace

CHttpDownloaderImpl::CHttpDownloaderImpl() : CDownloaderBase(DownloaderType::Http, kIdsAfter) {}

HRESULT CHttpDownloaderImpl::DoCreateTask(const TaskInfo& task, uint64_t& handle) {
  const auto client = std::make_shared<CHttpClient>();
  client->SetUIInterface(this);
  client->SetEventMask(CHttpClient::kAllEvents);
  client->SetAutoResume(TRUE);
  client->AddInfo(L"Cookie", task.m_strCookie);
  client->SetWithCookie(FALSE);

  const CZQStringW path = MakeOSRootPath(task.m_strSavePath + kTempFileExt);
  if (!client->Download(task.m_strUrl, nullptr, path, 0, nullptr)) {
    LogInfo(kDownloadLog, L"HttpDownload failed url(%s),path(%s)", task.m_strUrl, path);
    DestroyLater(client);
    return E_FAIL;
  }
  handle = ++m_u64LastHandle;
  m_mapClients[handle] = client;
  m_mapSpeed.emplace(handle, SpeedInfo(task.m_u64FileSize, TickNow()));
  return S_OK;
}

void CHttpDownloaderImpl::DoCancel(uint64_t handle) {
  m_mapSpeed.erase(handle);
  if (const auto entry = m_mapClients.extract(handle)) DestroyLater(entry.mapped());
}

void CHttpDownloaderImpl::OnProgress(CHttpClient* client, DWORD done, DWORD total) {
  const auto entry = m_mapSpeed.find(HandleOf(client));
  if (entry == m_mapSpeed.end()) return;
  auto& [handle, speed] = *entry;
  OnTaskProgress(handle, speed.Percent(done, total), speed.Sample(done, TickNow()));
}

void CHttpDownloaderImpl::OnComplete(CHttpClient* client, DWORD error) {
  client->CancelDownload();
  LogInfo(kDownloadLog, L"Http Download Complete err(%d)", error);
  const uint64_t handle = HandleOf(client);
  const bool whole = error == ERROR_SUCCESS || error == kHttpAlreadyComplete;
  OnTaskFinished(handle, whole ? MoveToTarget(handle) : error);
}

void CHttpDownloaderImpl::OnError(CHttpClient* client, DWORD error) {
  LogInfo(kDownloadLog, L"Http Download OnError err(%d)", error);
  OnTaskFinished(HandleOf(client), error);
}

uint64_t CHttpDownloaderImpl::HandleOf(const CHttpClient* client) const {
  for (const auto& [handle, known] : m_mapClients) {
    if (known.get() == client) return handle;
  }
  return kNoTransferHandle;
}

DWORD CHttpDownloaderImpl::MoveToTarget(uint64_t handle) {
  const TaskInfo* task = FindTaskByHandle(handle);
  const bool moved =
      task && RenameFileUnderOSRoot(task->m_strSavePath + kTempFileExt, task->m_strSavePath);
  return moved ? ERROR_SUCCESS : ERROR_CANNOT_MAKE;
}
