/*
 * Writes one file's path in seven other ways, so that tests can check whether code sees them as
 * the same place. The folder is respelled and the name added unchanged.
 */
#include "tests/support/path_spellings.h"

#include <algorithm>

#include "devhost/plugin.h"

namespace {

// The same folder through the drive that shows the whole Unix tree.
std::wstring OnTheRootDrive(const std::filesystem::path& path) {
  const auto toUnix = devhost::FindExport<char * CDECL(LPCWSTR)>(GetModuleHandleW(L"kernel32.dll"),
                                                                 "wine_get_unix_file_name");
  // Only Wine exports this function. Elsewhere the path keeps its own drive.
  if (!toUnix) return path.native();
  char* unix = toUnix(path.c_str());
  std::wstring drive = L"Z:" + std::wstring(Util::Convert::Utf8ToWS(unix).View());
  // Wine allocates the string on the process heap, so it is freed there, after the line above has
  // copied it.
  HeapFree(GetProcessHeap(), 0, unix);
  std::ranges::replace(drive, L'/', L'\\');
  return drive;
}

// In the form that Wine's literal "\\?\\unix" prefix takes.
std::wstring UnixPathOf(const std::filesystem::path& path) {
  std::wstring unix = OnTheRootDrive(path);
  // "Z:\tmp\a" becomes "\tmp\a".
  return unix.starts_with(L"Z:") ? unix.substr(2) : unix;
}

}  // namespace

std::vector<std::wstring> OtherSpellingsOf(const std::filesystem::path& folder,
                                           const std::wstring& name) {
  wchar_t shortFolder[MAX_PATH] = {};
  GetShortPathNameW(folder.c_str(), shortFolder, MAX_PATH);
  const std::wstring path = (folder / name).native();
  return {
      std::wstring(shortFolder) + L"\\" + name,
      L"\\\\.\\" + path,
      L"\\\\?\\" + std::wstring(shortFolder) + L"\\" + name,
      L"\\??\\" + path,
      OnTheRootDrive(folder) + L"\\" + name,
      L"\\\\?\\" + OnTheRootDrive(folder) + L"\\" + name,
      L"\\\\?\\unix" + UnixPathOf(folder) + L"\\" + name,
  };
}
