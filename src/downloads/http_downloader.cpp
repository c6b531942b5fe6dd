#include "downloads/http_downloader.h"

#include "downloads/leftover_files.h"
#include "downloads/working_file_origin.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/posted_task.h"

namespace {

constexpr DWORD kIdsAfter = 200'000'000;
// What a finished working file that is not the size the request gave fails with.
constexpr DWORD kWrongSize = ERROR_INVALID_DATA;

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
  // The client goes on from any file that it finds, and only the server can tell whether the
  // bytes there are part of what it serves now.
  const CZQStringW working = task.m_strSavePath + kTempFileExt;
  if (const CZQStringW validator = ResumableValidator(working, task.m_strUrl);
      !validator.IsEmpty()) {
    client->AddInfo(L"If-Range", validator);
  }

  const CZQStringW path = MakeOSRootPath(working);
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

void CHttpDownloaderImpl::OnDownloadStart(CHttpClient* client, DWORD done, DWORD) {
  const uint64_t handle = HandleOf(client);
  const TaskInfo* task = FindTaskByHandle(handle);
  if (!task) return;
  if (const auto speed = m_mapSpeed.find(handle); speed != m_mapSpeed.end()) {
    speed->second.Start(done, TickNow());
  }
  CZQStringW validator = client->GetResponseInfo(L"ETag");
  if (validator.IsEmpty()) validator = client->GetResponseInfo(L"Last-Modified");
  RecordOrigin(task->m_strSavePath + kTempFileExt, {task->m_strUrl, validator});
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

// A short body can end like a whole one, so only the size that the request gave tells them apart.
DWORD CHttpDownloaderImpl::MoveToTarget(uint64_t handle) {
  const TaskInfo* task = FindTaskByHandle(handle);
  if (!task) return ERROR_CANNOT_MAKE;
  const CZQStringW working = task->m_strSavePath + kTempFileExt;
  tagZQFileStatus status = {};
  if (task->m_u64FileSize != 0 &&
      (!FS::GetStatus(MakeOSRootPath(working), status) || status.size != task->m_u64FileSize)) {
    return kWrongSize;
  }
  if (!RenameFileUnderOSRoot(working, task->m_strSavePath)) return ERROR_CANNOT_MAKE;
  ForgetOrigin(working);
  return ERROR_SUCCESS;
}
