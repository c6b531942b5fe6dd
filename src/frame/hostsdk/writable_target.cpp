#include "frame/hostsdk/writable_target.h"

#include <algorithm>
#include <filesystem>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/host_access.h"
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
};

// Null for no fault.
const Answer* AnswerTo(TargetFault::Kind kind) {
  const Answer* answer = std::ranges::find(kAnswers, kind, &Answer::kind);
  return answer == std::end(kAnswers) ? nullptr : answer;
}

// Only a file made there tells: Windows ignores a folder's read-only mark, and what may be written
// is for the folder's rights, its share and its volume to say. The file is new, and goes with its
// handle.
bool TakesNewFiles(const CZQStringW& folder) {
  const CZQStringW probe =
      Util::FS::CombinePath(folder, Util::FS::GetFileName(Util::FS::GetTempFileNameW(L"")));
  const UniqueHandle file(OrNull(CreateFileW(
      probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)));
  const DWORD error = file ? ERROR_SUCCESS : GetLastError();
  return error == ERROR_SUCCESS || error == ERROR_FILE_EXISTS;  // Another made it meanwhile.
}

// Plain, and without a trailing separator, so that its parent is the folder that holds it.
std::filesystem::path PlainPathOf(const CZQStringW& path) {
  std::filesystem::path plain(std::wstring(FS::ConvertToPureFile(path)));
  return plain.has_relative_path() && !plain.has_filename() ? plain.parent_path() : plain;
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
  const std::filesystem::path target = PlainPathOf(path);
  if (kind == TargetKind::File && FS::IsDirectoryExist(target.c_str())) {
    return {FolderWhereFileIsNamed, target.c_str()};
  }
  const std::filesystem::path folder = target.parent_path();
  if (FS::IsDirectoryExist(folder.c_str())) {
    return TakesNewFiles(folder.c_str()) ? TargetFault()
                                         : TargetFault{ReadOnlyFolder, folder.c_str()};
  }
  for (auto above = folder; above.has_relative_path(); above = above.parent_path()) {
    if (FS::IsFileExist(above.c_str())) return {FileWhereFolderIsNamed, above.c_str()};
    if (FS::IsDirectoryExist(above.c_str())) break;
  }
  return {NoFolder, folder.c_str()};
}
