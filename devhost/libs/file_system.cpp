/*
 * Runs file operations on paths that may begin with a root token, such as "AppData:". SplitQNC
 * parts the token from the rest, and ConvertToPureFile puts the folder that FileSystem holds for
 * it in its place before Windows sees the path. Operations that change the disk ask Fails as well,
 * so that a test can make them fail. The table of roots is shared and guarded by a lock; the name
 * helpers below work on the text alone.
 */
#include "devhost/libs/file_system.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "devhost/libs/faults.h"
#include "devhost/libs/hash.h"

namespace devhost {

FileSystem::FileSystem() {
  SetRoot(kReceivedFilesRoot, Host::Current().UserFolder(L"") / L"received");
}

void FileSystem::SetRoot(const CZQStringW& token, const std::filesystem::path& folder) {
  const std::scoped_lock lock(m_lock);
  m_roots[token] = folder;
}

CZQStringW FileSystem::RootFolder(const CZQStringW& token) const {
  const std::scoped_lock lock(m_lock);
  const auto root = m_roots.find(token);
  if (root != m_roots.end()) return (root->second / L"").native();
  // An unset token loses its colon and names a user folder: "AppData:" becomes "AppData". Joining
  // an empty path adds the trailing backslash.
  return (Host::Current().UserFolder(token.Left(token.GetLength() - 1).View()) / L"").native();
}

std::filesystem::path PlainPath(LPCWSTR path) { return FS::ConvertToPureFile(path).View(); }

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

bool SaveWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto fresh = std::filesystem::path(path) += L".new";
  std::ofstream file(fresh, std::ios::binary);
  file << bytes;
  // Closing flushes, so a write error such as a full disk may show only now. It must come before
  // the test, and before the rename, which needs the file closed.
  file.close();
  return file && MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace devhost

namespace {

using devhost::Fails;

constexpr wchar_t kSeparators[] = L"\\/";

bool IsLetter(wchar_t c) { return (c | 0x20) >= L'a' && (c | 0x20) <= L'z'; }

// A drive has one letter, a token more.
size_t TokenLength(std::wstring_view path) {
  // "AppData:\x" gives 8, "C:\x" gives 0 for its single letter, and "notes" gives 0 for want of a
  // colon.
  const size_t letters = std::ranges::find_if_not(path, IsLetter) - path.begin();
  return letters > 1 && path.substr(letters).starts_with(L':') ? letters + 1 : 0;
}

// Where the last component begins.
size_t NameStart(std::wstring_view path) {
  // Without a separator npos + 1 wraps to 0, and the token's length decides: in "AppData:x" the
  // name begins at 8.
  return std::max(path.find_last_of(kSeparators) + 1, TokenLength(path));
}

FILETIME LocalTime(const FILETIME& time) {
  FILETIME local = {};
  FileTimeToLocalFileTime(&time, &local);
  return local;
}

DWORD AttributesOf(LPCWSTR path) { return GetFileAttributesW(FS::ConvertToPureFile(path)); }

}  // namespace

CZQTime::CZQTime(const FILETIME& localTime) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kSecondsBefore1970 = 11'644'473'600;
  FILETIME time = {};
  LocalFileTimeToFileTime(&localTime, &time);
  const int64_t ticks = int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
  // Times before 1970 become 0.
  m_seconds = std::max<int64_t>(ticks / kTicksPerSecond - kSecondsBefore1970, 0);
}

CZQStringW FS::CombineQNC(LPCWSTR root, LPCWSTR path) { return Util::FS::CombinePath(root, path); }

void FS::SplitQNC(LPCWSTR path, CZQStringW& root, CZQStringW& rest) {
  // ConvertToPureFile passes one string as both path and rest, so the parts are taken from this
  // one, and rest is assigned last.
  const CZQStringW whole = path;
  std::wstring_view tail = whole.View().substr(TokenLength(whole));
  root = whole.Left(static_cast<int>(TokenLength(whole)));
  // Exactly two backslashes begin a network path; otherwise the first belongs to the token.
  const size_t backslashes = std::min(tail.find_first_not_of(L'\\'), tail.size());
  // "AppData:\a" leaves "a", to follow a root folder that ends in a backslash. After "OSRoot:",
  // two backslashes stay as a network path, and three lose the token's one and leave those two.
  if (!root.IsEmpty() && backslashes != 0 && backslashes != 2) tail.remove_prefix(1);
  rest = tail;
}

CZQStringW FS::ConvertToPureFile(LPCWSTR path) {
  CZQStringW root;
  CZQStringW rest = path;
  // "OSRoot:" stands for no folder and is just stripped, after which the rest may carry a token of
  // its own: "OSRoot:\AppData:\x" takes two rounds.
  do {
    SplitQNC(rest, root, rest);
  } while (root == L"OSRoot:");
  return root.IsEmpty() ? rest : devhost::The<devhost::FileSystem>().RootFolder(root) + rest;
}

// A missing path yields INVALID_FILE_ATTRIBUTES, in which all bits are set, the directory bit too,
// so it counts as no file.
BOOL FS::IsFileExist(LPCWSTR path) { return !(AttributesOf(path) & FILE_ATTRIBUTE_DIRECTORY); }

BOOL FS::IsDirectoryExist(LPCWSTR path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL FS::GetStatus(LPCWSTR path, tagZQFileStatus& status) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // On failure the caller's status stays as it was.
  if (!GetFileAttributesExW(ConvertToPureFile(path), GetFileExInfoStandard, &data)) return FALSE;
  status = {LocalTime(data.ftCreationTime), LocalTime(data.ftLastWriteTime),
            uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow, data.dwFileAttributes};
  return TRUE;
}

BOOL FS::CreateDirectoryW(LPCWSTR path) {
  std::error_code ignored;
  if (!Fails("fs.mkdir")) std::filesystem::create_directories(devhost::PlainPath(path), ignored);
  // The result tells whether the folder is there, not whether this call made it. An existing
  // folder thus succeeds even when the fault is switched on.
  return IsDirectoryExist(path);
}

// Makes the missing parent folders first. A file that already exists is truncated.
BOOL FS::CreateEmptyFile(LPCWSTR path) {
  return !Fails("fs.create") && CreateDirectoryW(Util::FS::GetParentFolder(path)) &&
         std::ofstream(devhost::PlainPath(path));
}

BOOL FS::CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  return !Fails("fs.copy") &&
         ::CopyFileW(ConvertToPureFile(from), ConvertToPureFile(to), failIfExists);
}

BOOL FS::RenameFile(LPCWSTR from, LPCWSTR to) {
  return !Fails("fs.rename") &&
         MoveFileExW(ConvertToPureFile(from), ConvertToPureFile(to), MOVEFILE_REPLACE_EXISTING);
}

BOOL FS::DeleteFileW(LPCWSTR path) {
  return !Fails("fs.delete") && ::DeleteFileW(ConvertToPureFile(path));
}

CZQStringW Util::FS::GetParentFolder(LPCWSTR path) {
  const CZQStringW whole = path;
  // The separator or token stays on the parent: "C:\a\b.txt" gives "C:\a\", and "AppData:x" gives
  // "AppData:".
  return whole.View().substr(0, NameStart(whole));
}

CZQStringW Util::FS::GetFileName(LPCWSTR path) {
  const CZQStringW whole = path;
  return whole.View().substr(NameStart(whole));
}

CZQStringW Util::FS::GetFilePrefix(LPCWSTR path) {
  const CZQStringW name = GetFileName(path);
  // Only the last dot counts: "a.tar.gz" gives "a.tar", and its suffix is "gz". Without a dot
  // rfind returns npos, and the whole name is kept.
  return name.View().substr(0, name.View().rfind(L'.'));
}

CZQStringW Util::FS::GetFileSuffix(LPCWSTR path) {
  const CZQStringW name = GetFileName(path);
  const int dot = name.ReverseFind(L'.');
  return dot < 0 ? CZQStringW() : name.Mid(dot + 1);
}

CZQStringW Util::FS::CombinePath(LPCWSTR folder, LPCWSTR name) {
  const CZQStringW head = folder;
  // A bare token gets a backslash too, which SplitQNC later takes off again.
  return head.IsEmpty() || head.View().ends_with(L'\\') ? head + name : head + L"\\" + name;
}

CZQStringW Util::FS::GetTempFileNameW(LPCWSTR prefix) {
  constexpr size_t kRandomLength = 8;
  // Only a name is made here, no file; the random bytes keep names apart.
  return CZQStringW::Format(L"UserSysWinTemp:%s%s.tmp", prefix,
                            Encode::Encode16(devhost::RandomBytes(kRandomLength)));
}

BOOL Util::FS::IsFileNameValid(LPCWSTR name) {
  const CZQStringW text = name;
  // The test for empty text must come first, since ranges::min needs at least one character. The
  // last test turns away control characters.
  return !text.IsEmpty() && text.GetLength() < 256 && text != L"." && text != L".." &&
         text.View().find_first_of(L"\\/:*?\"<>|") == std::wstring_view::npos &&
         std::ranges::min(text.View()) >= L' ';
}

BOOL Util::FS::IsPathNameValid(LPCWSTR path) {
  const std::filesystem::path plain = devhost::PlainPath(path);
  // relative_path leaves out the drive, whose colon would fail as a name. A trailing backslash
  // shows up as an empty component, which is allowed.
  return !plain.empty() && plain.native().size() < MAX_PATH &&
         std::ranges::all_of(plain.relative_path(), [](const std::filesystem::path& component) {
           return component.empty() || IsFileNameValid(component.c_str());
         });
}

int64_t Util::FS::GetDiskFreeSpaceForFile(LPCWSTR path) {
  if (const auto pretended = devhost::The<devhost::FileSystem>().FreeSpace()) return *pretended;
  std::filesystem::path folder = devhost::PlainPath(path);
  // Windows wants an existing folder, so this climbs from the file to the nearest one and stops at
  // the root.
  while (folder.has_relative_path() && !::FS::IsDirectoryExist(folder.c_str())) {
    folder = folder.parent_path();
  }
  ULARGE_INTEGER free;
  if (!GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr)) return -1;
  return static_cast<int64_t>(free.QuadPart);
}

CZQStringW Util::Dir::GetAppDataDir() { return ::FS::ConvertToPureFile(L"AppData:"); }

BOOL Util::Misc::Wow64FsRedirection::Is64BitOs() {
  BOOL underWow64 = FALSE;
  // A 64-bit process proves a 64-bit system; a 32-bit one has to ask whether it runs under WOW64.
  return sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &underWow64) && underWow64);
}

BOOL Util::Misc::Wow64FsRedirection::IsWinSys32DirFilePath(LPCWSTR path, CZQStringW& redirected) {
  wchar_t windows[MAX_PATH] = {};
  GetSystemWindowsDirectoryW(windows, MAX_PATH);
  const CZQStringW system = FS::CombinePath(windows, L"System32\\");
  const CZQStringW plain = ::FS::ConvertToPureFile(path);
  // The prefix ends in a backslash, so neither the folder itself nor a sibling such as "System32x"
  // matches. On FALSE, redirected is left alone.
  if (plain.Left(system.GetLength()).CompareNoCase(system) != 0) return FALSE;
  redirected =
      L"OSRoot:\\" + FS::CombinePath(windows, L"Sysnative\\") + plain.Mid(system.GetLength());
  return TRUE;
}
