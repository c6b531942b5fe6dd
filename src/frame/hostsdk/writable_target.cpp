#include "frame/hostsdk/writable_target.h"

#include <algorithm>
#include <filesystem>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/paths.h"
#include "host/file_system.h"

namespace {

// Windows' ERROR_DIRECTORY_NOT_SUPPORTED, which these headers lack.
constexpr DWORD kErrorDirectoryNotSupported = 336;

struct Answer {
  TargetFault::Kind kind;
  HRESULT code;
  LPCWSTR textKey;
};

constexpr Answer kAnswers[] = {
    {TargetFault::Kind::FolderWhereFileIsNamed, HRESULT_FROM_WIN32(kErrorDirectoryNotSupported),
     L"Tip_TargetIsFolder"},
    {TargetFault::Kind::FileWhereFolderIsNamed, HRESULT_FROM_WIN32(ERROR_DIRECTORY),
     L"Tip_FolderIsFile"},
    {TargetFault::Kind::NoFolder, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), L"Tip_FolderNotExist"},
    {TargetFault::Kind::ReadOnlyFolder, E_ACCESSDENIED, L"Tip_FolderNotWritable"},
    {TargetFault::Kind::NoRoom, HRESULT_FROM_WIN32(ERROR_DISK_FULL), L"Tip_NotEnoughSize"},
    {TargetFault::Kind::UnreachableName, HRESULT_FROM_WIN32(ERROR_INVALID_NAME),
     L"Tip_NameOutOfReach"},
};

// Null for no fault.
const Answer* AnswerTo(TargetFault::Kind kind) {
  const Answer* answer = std::ranges::find(kAnswers, kind, &Answer::kind);
  return answer == std::end(kAnswers) ? nullptr : answer;
}

// Only a file made there tells: Windows ignores a folder's read-only mark, and what may be written
// is for the folder's rights, its share and its volume to say. The file is new, and goes with its
// handle.
TargetFault::Kind ProbeFolder(const CZQStringW& folder) {
  const CZQStringW probe =
      Util::FS::CombinePath(folder, Util::FS::GetFileName(Util::FS::GetTempFileNameW(L"")));
  const UniqueHandle file(OrNull(CreateFileW(
      probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)));
  switch (file ? ERROR_SUCCESS : GetLastError()) {
    case ERROR_SUCCESS:
    case ERROR_FILE_EXISTS:  // Another made it meanwhile.
      return TargetFault::Kind::None;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return TargetFault::Kind::NoRoom;
    default:
      return TargetFault::Kind::ReadOnlyFolder;
  }
}

// Without a trailing separator, so that its parent is the folder that holds it.
std::filesystem::path WithoutTrailingSeparator(const CZQStringW& path) {
  std::filesystem::path plain(std::wstring(path.View()));
  return plain.has_relative_path() && !plain.has_filename() ? plain.parent_path() : plain;
}

// Windows reads a plain path anew: it drops a name's trailing dots and spaces, folds "." and "..",
// and takes a device's name for the device. A path that it reads as another names a file that
// only a literal path reaches, which the user could neither open nor delete.
bool IsReadAsItStands(const CZQStringW& plain) {
  const DWORD room = GetFullPathNameW(plain, 0, nullptr, nullptr);
  std::wstring full(room, L'\0');
  const DWORD length = room ? GetFullPathNameW(plain, room, full.data(), nullptr) : 0;
  return length != 0 && length < room && std::wstring_view(full.data(), length) == plain.View();
}

}  // namespace

HRESULT TargetFault::Code() const {
  const Answer* answer = AnswerTo(kind);
  return answer ? answer->code : S_OK;
}

CZQStringW TargetFault::Text() const {
  const Answer* answer = AnswerTo(kind);
  if (!answer) return {};
  return CFmtString().PropertyStr(L"s1", where).DoFormat(LoadText(answer->textKey));
}

TargetFault FindTargetFault(const CZQStringW& path, TargetKind kind) {
  using enum TargetFault::Kind;
  const CZQStringW resolved = ResolvedPath(path);
  if (!IsReadAsItStands(resolved)) return {UnreachableName, resolved};
  const std::filesystem::path target = WithoutTrailingSeparator(resolved);
  if (kind == TargetKind::File && FS::IsDirectoryExist(target.c_str())) {
    return {FolderWhereFileIsNamed, target.c_str()};
  }
  const std::filesystem::path folder = target.parent_path();
  if (FS::IsDirectoryExist(folder.c_str())) {
    const TargetFault::Kind fault = ProbeFolder(folder.c_str());
    return fault == None ? TargetFault() : TargetFault{fault, folder.c_str()};
  }
  for (auto above = folder; above.has_relative_path(); above = above.parent_path()) {
    if (FS::IsFileExist(above.c_str())) return {FileWhereFolderIsNamed, above.c_str()};
    if (FS::IsDirectoryExist(above.c_str())) break;
  }
  return {NoFolder, folder.c_str()};
}
