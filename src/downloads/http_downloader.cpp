#include "downloads/http_downloader.h"

#include <algorithm>

#include "downloads/leftover_files.h"
#include "downloads/working_file_origin.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/posted_task.h"

namespace {

constexpr DWORD kIdsAfter = 200'000'000;
// What a finished working file that is not the size the request or the client gave fails with.
constexpr DWORD kWrongSize = ERROR_INVALID_DATA;

CZQStringW WorkingFileOf(const DownloadParam& request) {
  return request.m_strSavePath + kTempFileExt;
}

// The client keeps to the version of the file that it resumes; what is left to tell one file from
// another is the address and the size.
WorkingFileOrigin OriginOf(const DownloadParam& request, uint64_t size) {
  return {request.m_strUrl, CZQStringW::Format(L"%I64u", size)};
}

// Nothing from another address, or of another size than the request's, is resumed.
void KeepOnlyResumable(const DownloadParam& request) {
  const CZQStringW working = WorkingFileOf(request);
  const CZQStringW size = ResumableValidator(working, request.m_strUrl);
  if (request.m_u64FileSize != 0 && size != OriginOf(request, request.m_u64FileSize).validator) {
    DeleteFileUnderOSRoot(working);
    ForgetOrigin(working);
  }
}

// A short body can end like a whole one, so only a size that the request or the client gave tells
// them apart. The client's is only its low 32 bits.
bool HasTheSizeGiven(const DownloadParam& request, DWORD clientTotal) {
  if (request.m_u64FileSize == 0 && clientTotal == 0) return true;
  tagZQFileStatus status = {};
  if (!FS::GetStatus(MakeOSRootPath(WorkingFileOf(request)), status)) return false;
  return request.m_u64FileSize != 0 ? status.size == request.m_u64FileSize
                                    : static_cast<DWORD>(status.size) == clientTotal;
}

}  // namespace

CHttpDownloaderImpl::InCall::InCall(CHttpDownloaderImpl& owner, const CHttpClient* client)
    : m_owner(owner) {
  m_owner.m_calling.push_back(client);
  m_owner.DestroyRetired();
}

CHttpDownloaderImpl::CHttpDownloaderImpl() : CDownloaderBase(DownloaderType::Http, kIdsAfter) {}

HRESULT CHttpDownloaderImpl::DoCreateTask(const TaskInfo& task, uint64_t& handle) {
  DestroyRetired();
  const auto client = std::make_shared<CHttpClient>();
  client->SetUIInterface(this);
  client->SetEventMask(CHttpClient::kAllEvents);
  client->SetAutoResume(TRUE);
  client->AddInfo(L"Cookie", task.m_strCookie);
  client->SetWithCookie(FALSE);
  KeepOnlyResumable(task);

  const CZQStringW path = MakeOSRootPath(WorkingFileOf(task));
  if (!client->Download(task.m_strUrl, nullptr, path, 0, nullptr)) {
    LogInfo(kDownloadLog, L"HttpDownload failed url(%s),path(%s)", task.m_strUrl, path);
    Retire(client);
    return E_FAIL;
  }
  handle = ++m_u64LastHandle;
  m_mapTransfers.emplace(handle, Transfer{client, SpeedInfo(task.m_u64FileSize, TickNow())});
  return S_OK;
}

void CHttpDownloaderImpl::DoCancel(uint64_t handle) {
  if (auto entry = m_mapTransfers.extract(handle)) Retire(std::move(entry.mapped().client));
}

void CHttpDownloaderImpl::OnConnecting(CHttpClient* client, LPCWSTR) {
  const InCall call(*this, client);
  OnTaskConnecting(HandleOf(client));
}

void CHttpDownloaderImpl::OnConnected(CHttpClient* client) {
  const InCall call(*this, client);
  OnTaskConnected(HandleOf(client));
}

void CHttpDownloaderImpl::OnDownloadStart(CHttpClient* client, DWORD done, DWORD total) {
  const InCall call(*this, client);
  const auto entry = m_mapTransfers.find(HandleOf(client));
  if (entry == m_mapTransfers.end()) return;
  auto& [handle, transfer] = *entry;
  transfer.speed.Start(done, TickNow());
  // A working file without a record is not resumed, so one that is killed before this starts over.
  if (const TaskInfo* task = FindTaskByHandle(handle)) {
    RecordOrigin(WorkingFileOf(*task), OriginOf(*task, task->m_u64FileSize));
  }
  NoteClientTotal(handle, transfer, total);
}

void CHttpDownloaderImpl::OnProgress(CHttpClient* client, DWORD done, DWORD total) {
  const InCall call(*this, client);
  const auto entry = m_mapTransfers.find(HandleOf(client));
  if (entry == m_mapTransfers.end()) return;
  auto& [handle, transfer] = *entry;
  NoteClientTotal(handle, transfer, total);
  OnTaskProgress(handle, transfer.speed.Percent(done, total),
                 transfer.speed.Sample(done, TickNow()));
}

void CHttpDownloaderImpl::OnComplete(CHttpClient* client, DWORD error) {
  const InCall call(*this, client);
  client->CancelDownload();
  LogInfo(kDownloadLog, L"Http Download Complete err(%d)", error);
  const uint64_t handle = HandleOf(client);
  const bool whole = error == ERROR_SUCCESS || error == kHttpAlreadyComplete;
  OnTaskFinished(handle, whole ? MoveToTarget(handle) : error);
}

void CHttpDownloaderImpl::OnError(CHttpClient* client, DWORD error) {
  const InCall call(*this, client);
  LogInfo(kDownloadLog, L"Http Download OnError err(%d)", error);
  OnTaskFinished(HandleOf(client), error);
}

uint64_t CHttpDownloaderImpl::HandleOf(const CHttpClient* client) const {
  for (const auto& [handle, transfer] : m_mapTransfers) {
    if (transfer.client.get() == client) return handle;
  }
  return kNoTransferHandle;
}

// The record keeps the client's size when the request gave none.
void CHttpDownloaderImpl::NoteClientTotal(uint64_t handle, Transfer& transfer, DWORD total) {
  if (total == 0 || total == transfer.clientTotal) return;
  transfer.clientTotal = total;
  const TaskInfo* task = FindTaskByHandle(handle);
  if (task && task->m_u64FileSize == 0) RecordOrigin(WorkingFileOf(*task), OriginOf(*task, total));
}

DWORD CHttpDownloaderImpl::MoveToTarget(uint64_t handle) {
  const TaskInfo* task = FindTaskByHandle(handle);
  const auto transfer = m_mapTransfers.find(handle);
  if (!task || transfer == m_mapTransfers.end()) return ERROR_CANNOT_MAKE;
  if (!HasTheSizeGiven(*task, transfer->second.clientTotal)) return kWrongSize;
  const CZQStringW working = WorkingFileOf(*task);
  if (!RenameFileUnderOSRoot(working, task->m_strSavePath)) return ERROR_CANNOT_MAKE;
  ForgetOrigin(working);
  return ERROR_SUCCESS;
}

void CHttpDownloaderImpl::Retire(std::shared_ptr<CHttpClient> client) {
  client->CancelDownload();
  client->SetUIInterface(nullptr);
  if (HasMainLoop()) return PostToMainLoop([client = std::move(client)] {});
  m_retired.push_back(std::move(client));
}

// Without a loop, a retired client goes at the next call into this downloader that it is not in.
void CHttpDownloaderImpl::DestroyRetired() {
  std::erase_if(m_retired, [this](const std::shared_ptr<CHttpClient>& client) {
    return std::ranges::find(m_calling, client.get()) == m_calling.end();
  });
}
