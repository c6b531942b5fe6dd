#include "downloads/http_downloader.h"

#include <algorithm>

#include "downloads/leftover_files.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/posted_task.h"
#include "frame/hostsdk/working_file_ownership.h"

namespace {

constexpr DWORD kIdsAfter = 200'000'000;
// What a finished working file that is not the size the request or the server gave fails with.
constexpr DWORD kWrongSize = ERROR_INVALID_DATA;

DWORD Low(uint64_t value) { return static_cast<DWORD>(value); }

// The client keeps to the version of the file that it resumes; what is left to tell one file from
// another is the address and the size: the request's, or else the first answer's total, which the
// record keeps.
WorkingFileOrigin OriginOf(const TaskInfo& task) { return {task.m_strUrl, task.m_u64FileSize}; }

}  // namespace

bool CHttpDownloaderImpl::ExpectedSize::AgreesWith(uint64_t fileSize) const {
  return size == 0 || (fromRequest ? fileSize == size : Low(fileSize) == Low(size));
}

bool CHttpDownloaderImpl::ExpectedSize::AgreesWithTotal(DWORD clientTotal) const {
  return size == 0 || clientTotal == 0 || clientTotal == Low(size);
}

CHttpDownloaderImpl::InCall::InCall(CHttpDownloaderImpl& owner, const CHttpClient* client)
    : m_owner(owner) {
  m_owner.m_calling.push_back(client);
  m_owner.DestroyRetired();
}

CHttpDownloaderImpl::CHttpDownloaderImpl() : CDownloaderBase(DownloaderType::Http, kIdsAfter) {}

// A file there that is not ours, or another download's, leaves the task a numbered name beside it.
HRESULT CHttpDownloaderImpl::TakeWorkingFile(TaskInfo& task, const CZQStringW& proposed) {
  task.m_workingClaim =
      ClaimWorkingFile(task.m_strSavePath, {proposed, true, {}}, OriginOf(task)).file;
  return task.m_workingClaim ? S_OK : kTargetBusy;
}

HRESULT CHttpDownloaderImpl::DoCreateTask(const TaskInfo& task, uint64_t& handle) {
  DestroyRetired();
  auto transfer = BeginTransfer(task);
  if (!transfer) return E_FAIL;
  handle = ++m_u64LastHandle;
  m_mapTransfers.emplace(handle, std::move(*transfer));
  return S_OK;
}

std::optional<CHttpDownloaderImpl::Transfer> CHttpDownloaderImpl::BeginTransfer(
    const TaskInfo& task) {
  // Before the first byte, so that a file that this leaves behind is known as ours.
  const auto begun = BeginWorkingFile(task.m_strSavePath, task.WorkingFile(), OriginOf(task));
  if (!begun) return std::nullopt;
  auto client = StartClient(task);
  if (!client) {
    if (!begun->resumed) DeleteOwnWorkingFile(task.WorkingFile());
    return std::nullopt;
  }
  const bool fromRequest = task.m_u64FileSize != 0;
  return Transfer{std::move(client),
                  SpeedInfo(task.m_u64FileSize, TickNow()),
                  {begun->origin.total, fromRequest}};
}

std::shared_ptr<CHttpClient> CHttpDownloaderImpl::StartClient(const TaskInfo& task) {
  const auto client = std::make_shared<CHttpClient>();
  client->SetUIInterface(this);
  client->SetEventMask(CHttpClient::kAllEvents);
  client->SetAutoResume(TRUE);
  client->AddInfo(L"Cookie", task.m_strCookie);
  client->SetWithCookie(FALSE);
  if (client->Download(task.m_strUrl, nullptr, task.WorkingFile(), 0, nullptr)) return client;
  LogInfo(kDownloadLog, L"HttpDownload failed url(%s),path(%s)", task.m_strUrl, task.WorkingFile());
  Retire(client);
  return nullptr;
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
  // The client checks only where a range begins, not that the file is still the size it was.
  if (done != 0 && !transfer.expected.AgreesWithTotal(total)) return StartOver(handle, transfer);
  transfer.speed.Start(done, TickNow());
  // Begun again, the file is of this answer's total.
  if (done == 0 && !transfer.expected.fromRequest) TakeTotal(handle, transfer, total);
}

void CHttpDownloaderImpl::OnProgress(CHttpClient* client, DWORD done, DWORD total) {
  const InCall call(*this, client);
  const auto entry = m_mapTransfers.find(HandleOf(client));
  if (entry == m_mapTransfers.end()) return;
  auto& [handle, transfer] = *entry;
  if (total != 0 && transfer.expected.size == 0 && !transfer.expected.fromRequest) {
    TakeTotal(handle, transfer, total);
  }
  OnTaskProgress(handle, transfer.speed.Percent(done, total),
                 transfer.speed.Sample(done, TickNow()));
}

void CHttpDownloaderImpl::OnComplete(CHttpClient* client, DWORD error) {
  const InCall call(*this, client);
  client->CancelDownload();
  LogInfo(kDownloadLog, L"Http Download Complete err(%d)", error);
  const auto entry = m_mapTransfers.find(HandleOf(client));
  if (entry == m_mapTransfers.end()) return;
  auto& [handle, transfer] = *entry;
  const bool whole = error == ERROR_SUCCESS || error == kHttpAlreadyComplete;
  const DWORD outcome = whole ? MoveToTarget(handle, transfer) : error;
  // The server found the file whole at another size than it first gave: it has another file now.
  if (outcome == kWrongSize && error == kHttpAlreadyComplete) return StartOver(handle, transfer);
  OnTaskFinished(handle, outcome);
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

// Without a size in the request, the first total that the server gives is the file's; the record
// keeps it for a later resume.
void CHttpDownloaderImpl::TakeTotal(uint64_t handle, Transfer& transfer, DWORD total) {
  transfer.expected.size = total;
  if (const TaskInfo* task = FindTaskByHandle(handle)) RecordTotal(task->WorkingFile(), total);
}

// What the server sends does not go on with what the working file holds, which is ours: it goes,
// and the download begins again from nothing, once.
void CHttpDownloaderImpl::StartOver(uint64_t handle, Transfer& transfer) {
  const TaskInfo* task = FindTaskByHandle(handle);
  if (!task) return;
  LogInfo(kDownloadLog, L"Http Download starts over path(%s)", task->WorkingFile());
  transfer.client->CancelDownload();
  DeleteOwnWorkingFile(task->WorkingFile());
  auto next = transfer.startedOver ? std::nullopt : BeginTransfer(*task);
  if (!next) return static_cast<void>(OnTaskFinished(handle, kWrongSize));
  Retire(std::exchange(transfer, std::move(*next)).client);
  transfer.startedOver = true;
}

DWORD CHttpDownloaderImpl::MoveToTarget(uint64_t handle, const Transfer& transfer) {
  const TaskInfo* task = FindTaskByHandle(handle);
  if (!task) return ERROR_CANNOT_MAKE;
  // A short body can end like a whole one, so only a size that the request or the server gave
  // tells them apart.
  tagZQFileStatus status = {};
  if (!FS::GetStatus(task->WorkingFile(), status) || !transfer.expected.AgreesWith(status.size)) {
    return kWrongSize;
  }
  return RenameFileUnderOSRoot(task->WorkingFile(), task->m_strSavePath) ? ERROR_SUCCESS
                                                                         : ERROR_CANNOT_MAKE;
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
