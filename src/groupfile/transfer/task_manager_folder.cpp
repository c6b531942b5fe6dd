// A folder download: its list is fetched page by page, then its files one after another.
#include <algorithm>

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/target_claim.h"
#include "groupfile/transfer/task_manager.h"
#include "groupfile/transfer/task_states.h"

namespace {

// A server that pages without end would keep a folder listing for ever. One that counts its files
// is asked for the pages that the count needs and a few more; one that does not, until the list
// is far longer than any real folder's.
constexpr DWORD kMostFolderFiles = 1'000'000;
constexpr DWORD kSparePages = 3;
constexpr DWORD kMostIdlePages = 3;  // In a row, that bring no new file.
constexpr wchar_t kReplaceLogTag[] = L"GroupShareHandler";

// Null while the server may be asked for the next page; else why not. A page that repeats earlier
// files, as when files are added during the listing, is passed over, and only the pages that
// bring new files count against the server's count.
LPCWSTR WhyListNoFurther(DownloadTask& folder, const Bag& page, DWORD startIndex, size_t added) {
  const bool idle = added == 0 || folder.m_dwNextIndex <= startIndex;
  folder.m_dwIdlePages = idle ? folder.m_dwIdlePages + 1 : 0;
  folder.m_dwListedPages += idle ? 0 : 1;
  if (folder.m_dwIdlePages >= kMostIdlePages) return L"the pages bring no new file";
  if (!page.Has("uint32_all_file_count")) return nullptr;
  const DWORD count = page.GetDWord("uint32_all_file_count");
  if (folder.m_listing.Count() > count) return L"more files than the server counts";
  const uint64_t needed = (uint64_t{count} + kFolderPageSize - 1) / kFolderPageSize;
  if (folder.m_dwListedPages >= needed + kSparePages) return L"more pages than its count needs";
  return nullptr;
}

CZQStringW ChooseTarget(const tagFileTask& folder, const CZQStringW& listedName) {
  const CZQStringW name = Util::FS::IsFileNameValid(listedName) ? listedName : CZQStringW();
  return FindUnclaimedPath(Util::FS::CombinePath(folder.m_strLocalPath, MakeSafeFileName(name)));
}

// Only now that its list has come does the folder take the place of a file that the user let go.
// The file steps aside, under a name that no download takes meanwhile, and goes only once the
// folder is there: whatever fails on the way, the user's file is back where it was.
bool MakeFolder(const DownloadTask& folder) {
  const CZQStringW& path = folder.m_strLocalPath;
  if (FS::IsDirectoryExist(path)) return true;
  if (!folder.m_bReplacesFile || !FS::IsFileExist(path)) return FS::CreateDirectoryW(path);

  LogInfo(kReplaceLogTag, L"%s", L"下载文件另存为时删除原来文件");
  const TargetClaim aside = TargetClaim::TakeFree(path);
  if (!aside || !FS::RenameFile(path, aside.Path())) {
    LogInfo(kReplaceLogTag, L"Save As,but delete file failed");
    return false;
  }
  const bool made = FS::CreateDirectoryW(path);
  if (made && FS::DeleteFileW(aside.Path())) return true;
  LogInfo(kReplaceLogTag, L"Save As,but delete file failed");
  if (made) RemoveDirectoryW(FS::ConvertToPureFile(path));
  FS::RenameFile(aside.Path(), path);
  return false;
}

void AddFailedFile(tagFileTask& folder, const CZQStringW& remotePath, const CZQStringW& name,
                   uint64_t size) {
  if (!folder.m_pFailedFileList) folder.m_pFailedFileList = Array::Create();
  folder.m_pFailedFileList.Append(Bag::Create()
                                      .Set("strFolderFileRemote", remotePath)
                                      .Set("strFolderFileName", name)
                                      .Set("fileSize", size));
}

}  // namespace

void cTaskManager::RequestFolderList(DownloadTask& folder) {
  EnterState(folder, TaskState::FolderListRequested);
  const Bag body = BuildFolderListRequest(m_dwGroupCode, folder);
  if (SUCCEEDED(SendFolderListRequest(body, folder.m_dwTaskId))) return Refresh(folder);
  LogInfo(kFolderLogTag, L"发送请求失败 path:%s", folder.m_strLocalPath);
  FailFolderList(folder);
}

HRESULT cTaskManager::SendFolderListRequest(const Bag& body, DWORD taskId) {
  if (!m_bigDataChannel) m_bigDataChannel = GetHostService<IZQBigDataChannel>();
  if (!body || !m_bigDataChannel) return E_FAIL;
  return m_bigDataChannel->Send(WrapFolderListRequest(body, taskId), m_bigDataSink);
}

HRESULT cTaskManager::OnBigDataDownloadComplete(IZQData* reply, IZQData* request, DWORD error) {
  LogInfo(kLogTag, L"OnDownladComplete begin...");
  if (!request) return E_FAIL;
  const DWORD taskId = Bag(request).GetDWord("userData");
  if (taskId == 0) {
    LogInfo(kLogTag, L"OnDownladComplete error... userdata == 0");
    return E_FAIL;
  }
  const bool arrived = reply && error == 0;
  tagFileTask* folder = GetTaskById(taskId);
  if (!folder || folder->m_nTaskState != TaskState::FolderListRequested ||
      Bag(request).GetDWord("dwCommand") != kFolderListCommand) {
    LogInfo(kLogTag, L"OnDownladComplete task is invalid");
  } else if (arrived) {
    OnRecvGetGroupFolderList(reply, static_cast<DownloadTask&>(*folder));
  } else {
    LogInfo(kLogTag, L"OnDownladComplete error...  errcode%lu", error);
    FailFolderList(*folder);
  }
  return arrived ? S_OK : E_FAIL;
}

void cTaskManager::OnRecvGetGroupFolderList(const Bag& reply, DownloadTask& folder) {
  LogInfo(kLogTag, L"OnRecvGetGroupFolderList begin");
  const Bag page = reply.GetBag("file_list_info_rsp");
  if (!page) {
    LogInfo(kFolderLogTag, L"后台返回的数据异常 path:%s", folder.m_strLocalPath);
    return FailFolderList(folder);
  }
  if (page.GetInt("int32_ret_code") != 0) {
    LogInfo(kFolderLogTag, L"后台返回错误 path:%s clientwording:%s", folder.m_strLocalPath,
            page.GetString("str_client_wording"));
    return FailFolderList(folder);
  }
  const DWORD startIndex = folder.m_dwNextIndex;
  const size_t added = TakeFolderPage(page, folder, kMostFolderFiles);
  if (folder.m_listing.Count() > kMostFolderFiles) {
    LogInfo(kFolderLogTag, L"more than %lu files, path:%s", kMostFolderFiles,
            folder.m_strLocalPath);
    return FailFolderList(folder);
  }
  if (page.GetBool("bool_is_end", true)) return StartFolderDownload(folder);
  if (const LPCWSTR reason = WhyListNoFurther(folder, page, startIndex, added)) {
    LogInfo(kFolderLogTag, L"no further page: %s, next index %lu, path:%s", reason,
            folder.m_dwNextIndex, folder.m_strLocalPath);
    return FailFolderList(folder);
  }
  RequestFolderList(folder);
}

void cTaskManager::FailFolderList(tagFileTask& folder) const {
  EnterState(folder, TaskState::FolderListFailed);
  Refresh(folder);
}

void cTaskManager::StartFolderDownload(DownloadTask& folder) {
  // The server's count may differ: files come and go between the pages.
  folder.m_dwFolderFileCount = folder.m_dwFolderFilesLeft =
      static_cast<DWORD>(folder.m_listing.Count());
  if (!MakeFolder(folder)) {
    return FailTask(folder, TaskState::DownloadFailed, TaskErrorDetail::MoveFailed);
  }
  if (folder.m_dwFolderFileCount == 0) return EnterState(folder, TaskState::DownloadComplete);
  folder.m_dwStartTick = folder.m_dwSpeedTick = TickNow();
  EnterState(folder, TaskState::Downloading);
  Notify(GroupShareEventType::StartProgress, folder);
  StartNextFolderFile(folder);
}

// Or ends the folder, when no file is left.
void cTaskManager::StartNextFolderFile(DownloadTask& folder) {
  for (; folder.m_dwFolderFilesLeft > 0 && !IsEnded(folder); --folder.m_dwFolderFilesLeft) {
    const FolderListing::File entry =
        folder.m_listing.At(folder.m_dwFolderFileCount - folder.m_dwFolderFilesLeft);
    const CZQStringW remotePath = entry.remotePath;
    const uint64_t size = entry.size;
    const CZQStringW target = ChooseTarget(folder, CZQStringW(entry.name));
    tagFileTask* file =
        AddNewDownLoadTask(m_dwUin, remotePath, target, size, DownloadType::FileOfFolder,
                           folder.m_dwTaskId, folder.m_strFolderPath, nullptr);
    if (file && file->m_dwFolderTaskId == folder.m_dwTaskId) {
      folder.m_dwCurrentFileTaskId = file->m_dwTaskId;
      folder.m_strCurrentFileRemotePath = remotePath;
      if (IsEnded(folder)) RemoveTask(file);
      if (folder.m_bPaused) PauseTask(file);
      return;
    }
    // It is being downloaded to another place, and will never report to this folder, or it has
    // no place.
    AddFailedFile(folder, remotePath, Util::FS::GetFileName(target), size);
    folder.m_u64TransferredSize += size;
  }
  EnterState(folder, TaskState::DownloadComplete);
}

void cTaskManager::OnFolderFileEnded(const DownloadTask& file) {
  auto* folder = static_cast<DownloadTask*>(GetTask(file.m_strFolderPath, TaskType::Download));
  if (!folder || folder->m_dwTaskId != file.m_dwFolderTaskId || IsEnded(*folder)) return;
  if (file.m_nTaskState != TaskState::DownloadComplete && file.m_nTaskState != TaskState::Removed) {
    AddFailedFile(*folder, file.m_strRemotePath, file.m_strFileName, file.m_u64FileSize);
  }
  if (--folder->m_dwFolderFilesLeft == 0) {
    folder->m_u64TransferredSize += file.m_u64TransferredSize;
    return EnterState(*folder, TaskState::DownloadComplete);
  }
  const DWORD now = TickNow();
  const DWORD elapsed = std::max<DWORD>(now - std::exchange(folder->m_dwSpeedTick, now), 1);
  folder->m_u64Speed = file.m_u64FileSize * kMsPerSecond / elapsed;
  folder->m_u64TransferredSize += file.m_u64FileSize;
  Refresh(*folder);
  StartNextFolderFile(*folder);
}
