// Folder uploads: the user picks a folder, a scan lists it, and the page reads the list in pieces.
#include "clouddrive/cloudpage/web_invoke_handler.h"
#include "frame/hostsdk/log.h"

namespace {

using Events = IWebInvokeHandlerSink;

constexpr int kNoScan = -1;
constexpr int kDriveRootLength = 3;
constexpr DWORD kUpdateIntervalMs = 400;
// The whole list of a large folder would flood the log.
constexpr int kLoggedListLength = 1024;

// For the whole process, so that a reopened page never gets an id that an earlier one had.
int g_lastScanId = 0;

// The page is given the id as a text, and hands it back as one to all but CancelAsyncSelectFolder.
std::optional<int> ScanIdOf(const PageCall& call, UINT count) {
  if (call.Count() != count || call.At(0).vt != VT_BSTR) return std::nullopt;
  int32_t id = kNoScan;
  return Util::Convert::StringToInt(call.Text(0), id) ? id : kNoScan;
}

std::wstring LinesOf(std::span<const FolderFileEntry> entries) {
  std::wstring lines;
  for (const FolderFileEntry& entry : entries) {
    lines.append(entry.isFolder ? L"D " : L"F ").append(entry.path).append(L" ");
    // Not to_wstring, which goes through printf.
    std::ranges::copy(std::to_string(entry.size), std::back_inserter(lines));
    lines.append(L"\r\n");
  }
  return lines;
}

}  // namespace

HRESULT WebInvokeHandler::AsyncSelectFolder(const PageCall& call) {
  const auto maxDepth = call.Number(1);
  if (call.Count() > 4 || !maxDepth || call.At(2).vt != VT_BSTR) return call.AnswerText({}, E_FAIL);
  const auto folder = BrowseForFolder();
  if (!folder) return call.AnswerText({}, S_FALSE);

  const int id = ++g_lastScanId;
  if (folder->GetLength() <= kDriveRootLength) {
    Fire(&Events::OnAsyncSelectFolderComplete, id, 0, kDriveRootChosen);
    return call.AnswerText({}, S_FALSE);
  }
  if (!StartFolderScan(id, *folder, static_cast<int>(*maxDepth)))
    return call.AnswerText({}, E_FAIL);
  return call.AnswerText(std::to_wstring(id));
}

bool WebInvokeHandler::StartFolderScan(int id, const CZQStringW& folder, int maxDepth) {
  LogError(kCirrumLog, L"OnAsyncSelectFolder  TaskId(%d)  Path(%s) MaxDepth(%d)", id, folder,
           maxDepth);
  m_folderScans.try_emplace(id, std::bind_front(&WebInvokeHandler::AddFileList, this, id));
  Fire(&Events::OnAsyncSelectFolderBegin, id);

  const auto task = m_folderScans.find(id);  // The page may have cancelled it already.
  if (task == m_folderScans.end() || task->second.scan.Start(folder, maxDepth)) return true;
  m_folderScans.erase(task);
  return false;
}

void WebInvokeHandler::AddFileList(int id, std::vector<FolderFileEntry> entries, bool done) {
  const auto hold = m_ownerWindow;
  FolderScanTask& task = m_folderScans.at(id);
  LogError(kCirrumLog, L"WebInvokeHandler::AddFileList TaskId(%d) Current(%d)  New(%d)", id,
           static_cast<int>(task.entries.size()), static_cast<int>(entries.size()));
  std::ranges::move(entries, std::back_inserter(task.entries));
  if (!done && TickNow() - task.lastUpdateTick < kUpdateIntervalMs) return;

  task.lastUpdateTick = TickNow();
  const auto total = static_cast<int>(task.entries.size());
  Fire(&Events::OnFolderFilesInfoUpdate, id, total);
  if (done) Fire(&Events::OnAsyncSelectFolderComplete, id, total, 0);
}

HRESULT WebInvokeHandler::CancelAsyncSelectFolder(const PageCall& call) {
  const auto id = call.Number(0);
  if (call.Count() != 1 || !id) return E_FAIL;
  return std::in_range<int>(*id) && m_folderScans.erase(static_cast<int>(*id)) ? S_OK : S_FALSE;
}

HRESULT WebInvokeHandler::ReleaseFolderFilesData(const PageCall& call) {
  const auto id = ScanIdOf(call, 1);
  if (!id) return E_FAIL;
  if (m_folderScans.erase(*id)) return S_OK;
  LogError(kCirrumLog, L"WebInvokeHandler::OnReleaseFolderFilesData  Task Not Found(%d)", *id);
  return S_FALSE;
}

HRESULT WebInvokeHandler::GetFolderFilesCount(const PageCall& call) {
  const auto id = ScanIdOf(call, 1);
  if (!id) return E_FAIL;
  if (!m_folderScans.contains(*id)) {
    LogError(kCirrumLog, L"WebInvokeHandler::OnGetFolderFilesCount TaskId(%d) Not Found", *id);
    return call.AnswerCode(UINT32_MAX, E_FAIL);
  }
  const auto count = static_cast<uint32_t>(m_folderScans.at(*id).entries.size());
  LogError(kCirrumLog, L"WebInvokeHandler::OnGetFolderFilesCount TaskId(%d) Count(%d)", *id, count);
  return call.AnswerCode(count);
}

HRESULT WebInvokeHandler::GetFolderFilesInfo(const PageCall& call) {
  const int id = ScanIdOf(call, 3).value_or(kNoScan);
  const auto first = call.Number(1);
  const auto asked = call.Number(2);
  if (!m_folderScans.contains(id) || !first || !asked) return call.AnswerText({}, E_FAIL);
  const std::span entries = m_folderScans.at(id).entries;
  const int64_t total = std::ssize(entries);
  const int64_t begin = *first;
  LogError(kCirrumLog,
           L"WebInvokeHandler::OnGetFolderFilesInfo TaskId(%d)  FileCount(%I64d) Begin(%I64d) "
           L"Index(%I64d)",
           id, total, begin, *asked);
  if (begin < 0 || begin >= total) {
    LogError(kCirrumLog, L"WebInvokeHandler::OnGetFolderFilesInfo INvalid Index(%I64d)", begin);
    return call.AnswerText({}, E_FAIL);
  }
  const int64_t count = std::min(*asked, total - begin);
  if (count < 1) {
    LogError(kCirrumLog, L"WebInvokeHandler::OnGetFolderFilesInfo INvalid nCount(%I64d)", count);
    return call.AnswerText({}, E_FAIL);
  }

  const CZQStringW lines = LinesOf(entries.subspan(begin, count));
  LogError(kCirrumLog,
           L"WebInvokeHandler::OnGetFolderFilesInfo BeginIndex(%I64d)  Count(%I64d) FileInfo(%s)",
           begin, count, lines.Left(kLoggedListLength));
  return call.AnswerText(lines);
}
