#include "groupfile/transfer/working_file.h"

#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "host/resume_records.h"

namespace {

constexpr wchar_t kLogTag[] = L"cTaskManager";
constexpr DWORD kResumeBlockSize = 512;
// A name is lost only to a file that appeared under it after it was chosen.
constexpr int kMostRenameAttempts = 100;

CFileResumeInfoMgr2& Records() { return CFileResumeInfoMgr2::GetGroupFileResumeInfoMgr(); }

Buffer ResumeKey(const CZQStringW& remotePath) { return Buffer::Create(Utf16Bytes(remotePath)); }

TargetClaim ClaimFreeWorkingPath(const CZQStringW& target) {
  return TargetClaim::TakeFree(Util::FS::GetParentFolder(target) + Util::FS::GetFilePrefix(target) +
                               L".tmp");
}

CZQStringW GetThumbnailFolder() { return L"UserSysWinTemp:" + GetPluginName() + L"\\"; }

CZQStringW MakeThumbnailPath() {
  const CZQStringW folder = GetThumbnailFolder();
  if (!FS::IsDirectoryExist(folder) && !FS::CreateDirectoryW(folder)) return {};
  return Util::FS::CombinePath(folder, Util::FS::GetFileName(Util::FS::GetTempFileNameW(L"")));
}

// A record whose file has gone, or is now someone else's, is dropped.
TargetClaim FindEarlierAttempt(const tagFileTask& task, const Buffer& key) {
  tagFileResumeInfo2 record;
  if (!Records().FindResumeFile(task.m_dwGroupUin, key, task.m_strLocalPath, record)) return {};
  tagZQFileStatus status = {};
  if (FS::GetStatus(record.workingFile, status) &&
      MayBeFileCreatedAt(record.creationTime, status)) {
    if (TargetClaim claim = TargetClaim::Take(record.workingFile)) return claim;
  }
  Records().DeleteResumeFile(task.m_dwGroupUin, key, task.m_strLocalPath);
  return {};
}

// Empty when there is no place for it.
TargetClaim ClaimTempFilePath(const tagFileTask& task) {
  if (task.m_pExtraData.GetBool("thumbnail")) {
    const CZQStringW path = MakeThumbnailPath();
    return path.IsEmpty() ? TargetClaim() : TargetClaim::Take(path);
  }
  const Buffer key = ResumeKey(task.m_strRemotePath);
  if (TargetClaim earlier = FindEarlierAttempt(task, key)) return earlier;

  TargetClaim path = ClaimFreeWorkingPath(task.m_strLocalPath);
  if (!path) return {};
  if (Records().AddResumeFile(task.m_dwGroupUin, key, task.m_strLocalPath,
                              static_cast<DWORD>(task.m_u64FileSize), kResumeBlockSize,
                              path.Path())) {
    Records().SaveResumeInfo(TRUE);
  }
  return path;
}

// In one step, so that a file that appears at the target meanwhile is never replaced: the download
// takes the next free name instead, claimed before the move so that no other download takes it
// too. The target itself is this download's own claim.
std::optional<CZQStringW> RenameWithoutReplacing(const CZQStringW& from, const CZQStringW& target) {
  const CZQStringW source = FS::ConvertToPureFile(from);
  TargetClaim numbered;
  CZQStringW to = target;
  for (int attempt = 0; attempt < kMostRenameAttempts; ++attempt) {
    if (MoveFileExW(source, FS::ConvertToPureFile(to), 0)) return to;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return std::nullopt;
    numbered = TargetClaim::TakeFree(target);
    to = numbered.Path();
  }
  return std::nullopt;
}

std::optional<CZQStringW> Rename(const CZQStringW& from, const CZQStringW& target, bool replacing) {
  if (replacing && MayTakePlace(target) && FS::RenameFile(from, target)) return target;
  return RenameWithoutReplacing(from, target);
}

}  // namespace

bool MayBeFileCreatedAt(const FILETIME& recorded, const tagZQFileStatus& file) {
  const auto equal = [](const FILETIME& a, const FILETIME& b) {
    return CompareFileTime(&a, &b) == 0;
  };
  // A volume that keeps no creation times gives the time of the last write in their place.
  const bool unknown = equal(recorded, {}) || equal(file.creationTime, file.modifyTime);
  return unknown || equal(recorded, file.creationTime);
}

std::shared_ptr<WorkingFile> WorkingFile::For(const tagFileTask& task) {
  TargetClaim path = ClaimTempFilePath(task);
  return path ? std::make_shared<WorkingFile>(task, std::move(path)) : nullptr;
}

WorkingFile::WorkingFile(const tagFileTask& task, TargetClaim claim)
    : m_groupUin(task.m_dwGroupUin),
      m_remotePath(task.m_strRemotePath),
      m_path(FS::ConvertToPureFile(claim.Path())),
      m_claim(std::move(claim)) {}

uint64_t WorkingFile::Size() const {
  const UniqueHandle file(OrNull(CreateFileW(m_path, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
  LARGE_INTEGER size = {};
  if (!file || !GetFileSizeEx(file.get(), &size)) {
    LogInfo(kLogTag, L"GetGroupFileSize %s filename[%s], return [%lu]",
            file ? L"GetFileSizeEx" : L"CreateFile", m_path, GetLastError());
  }
  return static_cast<uint64_t>(size.QuadPart);
}

void WorkingFile::RecordCreationTime() const {
  tagZQFileStatus status = {};
  if (!FS::GetStatus(m_path, status)) return;
  Records().UpdateResumeFile(m_groupUin, ResumeKey(m_remotePath), MakeOSRootPath(m_path),
                             status.creationTime, 0);
  Records().SaveResumeInfo(TRUE);
}

void WorkingFile::ForgetRecord() const {
  Records().DeleteResumeFile(m_groupUin, ResumeKey(m_remotePath), MakeOSRootPath(m_path));
  Records().SaveResumeInfo(TRUE);
}

// The record goes even if the file stays, or the next attempt would build on what is in it.
void WorkingFile::Discard() const {
  ForgetRecord();
  DeleteFileUnderOSRoot(m_path);
}

std::optional<CZQStringW> WorkingFile::MoveTo(const CZQStringW& target, bool replacing) const {
  const CZQStringW source = MakeOSRootPath(m_path);
  if (auto place = Rename(source, target, replacing)) return place;

  // The target is on another volume, or someone has the file open.
  const TargetClaim claim = ClaimFreeWorkingPath(target);
  const CZQStringW copy = claim.Path();
  auto place = FS::CopyFileW(source, copy, TRUE) ? Rename(copy, target, replacing) : std::nullopt;
  FS::DeleteFileW(place ? source : copy);
  return place;
}
