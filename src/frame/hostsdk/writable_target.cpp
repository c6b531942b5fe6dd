#include "frame/hostsdk/writable_target.h"

#include <filesystem>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/host_access.h"
#include "host/file_system.h"

namespace {

// Windows' ERROR_DIRECTORY_NOT_SUPPORTED, which these headers lack.
constexpr DWORD kErrorDirectoryNotSupported = 336;

// Only a file made there tells: Windows keeps no read-only mark on a folder that it heeds, and
// the folder's rights may be a share's or a volume's. The file is new, and goes with its handle.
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
  switch (kind) {
    case Kind::None:
      return S_OK;
    case Kind::FolderWhereFileIsNamed:
      return HRESULT_FROM_WIN32(kErrorDirectoryNotSupported);
    case Kind::FileWhereFolderIsNamed:
      return HRESULT_FROM_WIN32(ERROR_DIRECTORY);
    case Kind::NoFolder:
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case Kind::ReadOnlyFolder:
      return E_ACCESSDENIED;
  }
  return E_FAIL;
}

CZQStringW TargetFault::Text() const {
  constexpr LPCWSTR kKeys[] = {nullptr, L"Tip_TargetIsFolder", L"Tip_FolderIsFile",
                               L"Tip_FolderNotExist", L"Tip_FolderNotWritable"};
  const LPCWSTR key = kKeys[static_cast<size_t>(kind)];
  return key ? CFmtString().PropertyStr(L"s1", where).DoFormat(LoadText(key)) : CZQStringW();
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
