#include "groupfile/transfer/download_target.h"

#include <shlwapi.h>

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/target_claim.h"

namespace {

constexpr wchar_t kTag[] = L"GroupShareHandler";
constexpr int kLongestPathWithoutSuffix = 244;
constexpr int kMostNumberedNames = 99;
constexpr int kMostNamesBesideReplaced = 255;

// No dot without a suffix: Windows would drop it, and the name would be another's.
CZQStringW DottedSuffix(const CZQStringW& name) {
  const CZQStringW suffix = Util::FS::GetFileSuffix(name);
  return suffix.IsEmpty() ? suffix : L"." + suffix;
}

CZQStringW WithMark(const CZQStringW& name, const CZQStringW& mark) {
  return Util::FS::GetFilePrefix(name) + mark + DottedSuffix(name);
}

// A file is there, or another download is going to write one there.
bool IsInUse(const CZQStringW& path) {
  return FS::IsFileExist(path) || TargetClaim::IsClaimed(path);
}

// Only the name is cut, never the folder.
std::optional<CZQStringW> FitName(const CZQStringW& folder, const CZQStringW& name) {
  int room = kLongestPathWithoutSuffix - Util::FS::CombinePath(folder, L"").GetLength();
  if (name.GetLength() <= room) return name;
  if (room > 0 && IS_HIGH_SURROGATE(name.View()[room - 1])) --room;
  if (room <= 0) return std::nullopt;
  return MakeSafeFileName(name.Left(room) + DottedSuffix(name));
}

}  // namespace

std::optional<CZQStringW> FindFreePath(const CZQStringW& folder, const CZQStringW& name,
                                       const std::function<bool(const CZQStringW&)>& isPending) {
  const auto fitted = FitName(folder, name);
  for (int n = 0; fitted && n <= kMostNumberedNames; ++n) {
    const CZQStringW candidate =
        n == 0 ? *fitted : WithMark(*fitted, CZQStringW::Format(L" (%d)", n));
    const CZQStringW path = Util::FS::CombinePath(folder, candidate);
    if (!FitsPathLimit(MakeOSRootPath(path))) return std::nullopt;  // A number only adds to it.
    if (!IsOnDisk(MakeOSRootPath(path)) && !TargetClaim::IsClaimed(path) && !isPending(candidate)) {
      return path;
    }
  }
  return std::nullopt;
}

bool PrepareTargetPath(CZQStringW& path) {
  const bool taken = FS::IsFileExist(path) && Util::FS::IsPathNameValid(path);
  // No download can replace a file that a program holds open, or one that another download writes.
  if (taken && !IsOpenElsewhere(path) && !TargetClaim::IsClaimed(path)) return true;
  const CZQStringW folder = Util::FS::GetParentFolder(path);
  const CZQStringW name = Util::FS::GetFileName(path);
  for (int n = 1; n <= kMostNamesBesideReplaced && IsInUse(path); ++n) {
    path = folder + WithMark(name, CZQStringW::Format(L"(%ld)", n));
  }
  LogInfo(kTag, L"Change file name to [%s]", path);

  if (IsInUse(path)) {
    LogInfo(kTag,
            L"Try to change file name ,but the file is always exist, ERROR break! last file:[%s]",
            path);
    return false;
  }
  if (!Util::FS::IsPathNameValid(path)) {
    LogInfo(kTag,
            L"Try to change file name ,but the file is not vaild, ERROR break! last file:[%s]",
            path);
    return false;
  }
  return true;
}

bool ClimbsOutOfFolder(std::wstring_view path) {
  // Windows drops the spaces at a component's end.
  CZQStringW components = L"\\" + CZQStringW(path) + L"\\";
  components.Replace(L"/", L"\\").Replace(L":", L"\\").Replace(L" ", L"");
  return components.Find(L"\\..\\") >= 0;
}

CZQStringW BypassRedirection(const CZQStringW& path) {
  using namespace Util::Misc::Wow64FsRedirection;
  constexpr bool kIs32BitBuild = sizeof(void*) == 4;
  CZQStringW redirected;
  return kIs32BitBuild && Is64BitOs() && IsWinSys32DirFilePath(path, redirected) ? redirected
                                                                                 : path;
}

bool IsNtfsVolume(const CZQStringW& path) {
  wchar_t root[MAX_PATH + 1] = {};
  FS::ConvertToPureFile(path).View().copy(root, MAX_PATH - 1);
  PathStripToRootW(root);
  PathAddBackslashW(root);  // A share's root comes without one.
  wchar_t fileSystem[MAX_PATH] = {};
  GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH);
  return CZQStringW(fileSystem).CompareNoCase(L"NTFS") == 0;
}
