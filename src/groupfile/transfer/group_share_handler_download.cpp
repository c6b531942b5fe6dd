// Where a download goes, and whether it may.
#include "frame/hostsdk/groupshare/save_location.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/writable_target.h"
#include "groupfile/transfer/download_target.h"
#include "groupfile/transfer/group_share_handler.h"
#include "host/chat.h"

namespace {

constexpr wchar_t kReceivedFilesRoot[] = L"UserDataFileRecv:";
constexpr uint64_t kLargestFileWithoutNtfs = uint64_t{4} << 30;

// The name is the sender's.
CZQStringW LocalNameFor(CZQStringW name) { return MakeSafeFileName(name.Trim()); }

CZQStringW MadeReceivedFilesFolder() {
  if (!FS::IsDirectoryExist(kReceivedFilesRoot)) FS::CreateDirectoryW(kReceivedFilesRoot);
  return FS::ConvertToPureFile(kReceivedFilesRoot);
}

}  // namespace

STDMETHODIMP GroupShareHandler::DownloadFile(CZQStringW remotePath, CZQStringW fileName,
                                             uint64_t fileSize, BOOL saveToDefault, BOOL isFolder,
                                             IZQData* extra) {
  const WantedFile file = {remotePath, LocalNameFor(fileName), fileSize, isFolder != FALSE, extra};
  m_methodFactory.Post(&GroupShareHandler::DownloadFileNow, file, saveToDefault != FALSE);
  return S_OK;
}

STDMETHODIMP GroupShareHandler::DownloadMultiFiles(IZQData* request) {
  if (request) m_methodFactory.Post(&GroupShareHandler::DownloadMultiFilesNow, Bag(request));
  return S_OK;
}

void GroupShareHandler::DownloadFileNow(const WantedFile& file, bool saveToDefault) {
  if (RefuseIfOffline()) return;
  const auto target = saveToDefault ? MakeUniqueDownloadPath(MadeReceivedFilesFolder(), file.name)
                                    : ChooseSaveLocation(file.name, nullptr);
  if (!target) return;
  // The caller builds this one from what the sender wrote.
  const CZQStringW callersPath = file.extra.GetString("strPicLocalFileName");
  if (ClimbsOutOfFolder(callersPath)) return PostMessageText(LoadText(L"NewShare_Error044"));
  AddCheckedDownload(
      file, BypassRedirection(callersPath.IsEmpty() ? MakeOSRootPath(*target) : callersPath));
}

void GroupShareHandler::AddCheckedDownload(const WantedFile& file, CZQStringW localPath) {
  if (!CanStartDownload(file) || !CanVolumeTake(localPath, file.size)) return;
  const auto kind = file.isFolder ? TargetKind::Folder : TargetKind::File;
  if (const auto fault = FindTargetFault(localPath, kind)) return PostMessageText(fault.Text());
  // Asked again after the question: a file makes way only for a download that will replace it.
  if (!MayReplace(localPath) || !CanStartDownload(file) || !PrepareTargetPath(localPath)) return;
  if (file.isFolder && !FS::IsFileExist(localPath)) FS::CreateDirectoryW(localPath);
  // A file that is still there is the one that the user agreed to replace.
  m_taskManager.AddNewDownLoadTask(m_dwGroupUin, file.remotePath, localPath, file.size,
                                   file.isFolder ? DownloadType::Folder : DownloadType::SingleFile,
                                   0, L"", file.extra, FS::IsFileExist(localPath));
  StartTick();
}

void GroupShareHandler::DownloadMultiFilesNow(const Bag& request) {
  const Array files = request.GetArray("fileArray");
  if (RefuseIfOffline() || files.Count() == 0) return;
  const auto folder = request.GetBool("saveToDefault")
                          ? MadeReceivedFilesFolder()
                          : ChooseSaveFolder(Util::ChatSession::GetChatSessionMainHWnd(
                                m_dwGroupUin, ChatType::Group));
  if (folder) AddDownloadBatch(files, *folder);
}

void GroupShareHandler::AddDownloadBatch(const Array& files, const CZQStringW& folder) {
  for (const Bag& entry : files.Bags()) {
    const CZQStringW name = entry.GetString("fileName");
    const WantedFile file = {entry.GetString("remotePath"), LocalNameFor(name),
                             entry.GetUInt64("fileSize")};
    if (name.IsEmpty() || !CanStartDownload(file)) continue;
    const auto target = MakeUniqueDownloadPath(folder, file.name);
    if (!target) continue;
    const CZQStringW localPath = MakeOSRootPath(*target);
    if (!CanVolumeTake(localPath, file.size)) return;
    if (const auto fault = FindTargetFault(localPath)) return PostMessageText(fault.Text());
    StartTick();
    m_taskManager.AddDownloadTaskSimple(m_dwGroupUin, file.remotePath, localPath, file.size);
  }
}

bool GroupShareHandler::CanStartDownload(const WantedFile& file) const {
  return !m_bClosed && !m_taskManager.IsDownloading(file.remotePath);
}

std::optional<CZQStringW> GroupShareHandler::MakeUniqueDownloadPath(const CZQStringW& folder,
                                                                    const CZQStringW& fileName) {
  const auto path = FindFreePath(folder, fileName, [this](const CZQStringW& name) {
    return m_taskManager.IsDownloadingFileName(name);
  });
  if (!path) PostMessageText(LoadText(L"NewShare_Error042"));
  return path;
}

bool GroupShareHandler::CanVolumeTake(const CZQStringW& localPath, uint64_t fileSize) {
  const int64_t free = Util::FS::GetDiskFreeSpaceForFile(localPath);
  if (free >= 0 && std::cmp_greater(fileSize, free)) {
    ShowMessageBox(LoadText(L"Tip_NotEnoughSize"), LoadText(L"Tip_Error"), MB_OK | MB_ICONERROR);
    return false;
  }
  if (fileSize > kLargestFileWithoutNtfs && !IsNtfsVolume(localPath)) {
    PostMessageText(LoadText(L"IDS_FILESYSTEM_NOT_SUPPORT_4GB_FILE"));
    return false;
  }
  return true;
}

bool GroupShareHandler::MayReplace(const CZQStringW& localPath) {
  if (!FS::IsFileExist(localPath)) return true;
  const CZQStringW question = CFmtString()
                                  .PropertyStr(L"s1", Util::FS::GetFileName(localPath))
                                  .DoFormat(LoadText(L"Tip_Replace"));
  return ShowMessageBox(question, LoadText(L"Tip_Tip"), MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}
