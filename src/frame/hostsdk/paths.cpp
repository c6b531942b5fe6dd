#include "frame/hostsdk/paths.h"

#include <algorithm>
#include <optional>
#include <span>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/target_claim.h"

namespace {

constexpr wchar_t kOSRoot[] = L"OSRoot:";
constexpr wchar_t kFallbackName[] = L"tempFile";
constexpr size_t kLongestName = 255;

bool IsForbidden(wchar_t c) {
  return c < L' ' || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos;
}

// Unicode's format characters (category Cf): invisible, and some turn the text around them, so
// that a name ending in "exe" can show as one ending in "pdf".
constexpr std::pair<char32_t, char32_t> kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Unicode's default-ignorable code points (Unicode 15): what a renderer shows nothing of, where it
// has no glyph for it, and so also those not assigned yet.
constexpr std::pair<char32_t, char32_t> kDefaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// The controls beyond ASCII, and the line and paragraph separators, which break a name over lines.
constexpr std::pair<char32_t, char32_t> kBreakingCharacters[] = {{0x007F, 0x009F},
                                                                 {0x2028, 0x2029}};

bool IsIn(std::span<const std::pair<char32_t, char32_t>> ranges, char32_t c) {
  return std::ranges::any_of(
      ranges, [c](const auto& range) { return range.first <= c && c <= range.second; });
}

// Whether `c` hides or changes what a name says: any of them can make a name pass for another.
bool IsHiddenCharacter(char32_t c) {
  return IsIn(kDefaultIgnorable, c) || IsIn(kFormatCharacters, c) || IsIn(kBreakingCharacters, c);
}

// Each forbidden or hidden character, a surrogate pair counting as one, becomes one '_'.
std::wstring ReplaceUnsafeCharacters(std::wstring_view name) {
  std::wstring safe;
  for (size_t i = 0; i < name.size(); ++i) {
    const bool pair =
        IS_HIGH_SURROGATE(name[i]) && i + 1 < name.size() && IS_LOW_SURROGATE(name[i + 1]);
    const char32_t c =
        pair ? 0x10000 + ((name[i] - 0xD800) << 10) + (name[i + 1] - 0xDC00) : name[i];
    if (IsForbidden(name[i]) || IsHiddenCharacter(c)) {
      safe += L'_';
    } else {
      safe += name.substr(i, pair ? 2 : 1);
    }
    i += pair ? 1 : 0;
  }
  return safe;
}

// Windows opens the device whatever the suffix, and whatever blanks precede it.
bool IsDeviceName(std::wstring_view name) {
  CZQStringW stem = name.substr(0, name.find(L'.'));
  const std::wstring_view lower = stem.Trim().MakeLower();
  if (lower.size() == 4 && (lower.starts_with(L"com") || lower.starts_with(L"lpt"))) {
    return std::wstring_view(L"0123456789¹²³").find(lower.back()) != std::wstring_view::npos;
  }
  constexpr std::wstring_view kDevices[] = {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"};
  return std::ranges::count(kDevices, lower) > 0;
}

// "\\?\" and "\??\" hand the rest to the file system as it stands, without the changes that
// Windows makes to other paths.
bool IsLiteral(const std::wstring& path) {
  return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\??\\");
}

// Without the prefixes that only say how to read the rest.
std::wstring WithoutLongPrefix(std::wstring path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return path.replace(0, 8, L"\\\\");
  if (IsLiteral(path) || path.starts_with(L"\\\\.\\")) return path.erase(0, 4);
  return path;
}

// Full, with "." and ".." and separators resolved as Windows resolves them: not at all in a
// literal path.
std::wstring FullPathOf(const std::wstring& path) {
  if (IsLiteral(path)) return path;
  const std::wstring plain = WithoutLongPrefix(path);
  const DWORD room = GetFullPathNameW(plain.c_str(), 0, nullptr, nullptr);
  std::wstring full(room, L'\0');
  const DWORD length = room ? GetFullPathNameW(plain.c_str(), room, full.data(), nullptr) : 0;
  full.resize(length < room ? length : 0);
  return full.empty() ? plain : full;
}

// The file system's own name for a file or folder that exists: its long names, on the drive that
// it is reached through, whatever short name, device form or other drive the path used.
std::optional<std::wstring> FinalPathOf(const std::wstring& path) {
  const UniqueHandle file(
      OrNull(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
  if (!file) return std::nullopt;
  constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  const DWORD room = GetFinalPathNameByHandleW(file.get(), nullptr, 0, kForm);
  std::wstring final(room, L'\0');
  const DWORD length = room ? GetFinalPathNameByHandleW(file.get(), final.data(), room, kForm) : 0;
  if (length == 0 || length >= room) return std::nullopt;
  final.resize(length);
  return WithoutLongPrefix(std::move(final));
}

// "C:\", "\\server\share\" or the like after a prefix: nothing above it can be opened.
size_t RootLength(const std::wstring& full) {
  const size_t prefix = full.starts_with(L"\\\\?\\UNC\\") ? 8 : IsLiteral(full) ? 4 : 0;
  const bool share = prefix == 8 || (prefix == 0 && full.starts_with(L"\\\\"));
  if (!share) {
    const size_t end = full.find(L'\\', prefix);
    return end == std::wstring::npos ? full.size() : end + 1;
  }
  const size_t server = full.find(L'\\', prefix == 8 ? prefix : 2);
  const size_t name = server == std::wstring::npos ? server : full.find(L'\\', server + 1);
  return name == std::wstring::npos ? full.size() : name + 1;
}

// The longest part that exists, as the file system names it, and then the rest as it stands:
// what does not exist yet is named only one way once its folder is resolved.
std::wstring ResolveExistingPart(const std::wstring& full) {
  const size_t root = RootLength(full);
  for (size_t end = full.size(); end >= root && end > 1;) {
    if (const auto resolved = FinalPathOf(full.substr(0, end))) {
      const std::wstring rest = full.substr(end);
      const bool joined = rest.empty() || rest.front() == L'\\' || resolved->ends_with(L'\\');
      return *resolved + (joined ? L"" : L"\\") + rest;
    }
    const size_t cut = full.rfind(L'\\', end - 2);
    if (cut == std::wstring::npos || cut + 1 < root) break;
    end = cut + 1 == root ? root : cut;
  }
  return full;
}

// The ordinal upper case, which is the one that the file system compares names in.
CZQStringW FoldCase(std::wstring path) {
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(), static_cast<int>(path.size()),
                path.data(), static_cast<int>(path.size()), nullptr, nullptr, 0);
  return CZQStringW(path);
}

// A token's path begins after its one backslash, so a path that itself begins with only one goes
// under the token in a form that names the same place otherwise: "\??\" as the "\\?\" that
// Windows turns it into, a path from the current drive's root in full.
std::wstring WithoutLoneBackslash(const std::wstring& path) {
  if (path.starts_with(L"\\??\\")) return L"\\\\?\\" + path.substr(4);
  const bool lone = path.starts_with(L'\\') && !path.starts_with(L"\\\\");
  return lone ? FullPathOf(path) : path;
}

}  // namespace

CZQStringW MakeOSRootPath(LPCWSTR path) {
  return FS::CombineQNC(kOSRoot, WithoutLoneBackslash(path ? path : L"").c_str());
}

bool DeleteFileUnderOSRoot(LPCWSTR path) { return FS::DeleteFileW(MakeOSRootPath(path)); }

bool RenameFileUnderOSRoot(LPCWSTR from, LPCWSTR to) {
  const CZQStringW target = MakeOSRootPath(to);
  return MayTakePlace(target) && FS::RenameFile(MakeOSRootPath(from), target);
}

bool IsOpenElsewhere(LPCWSTR path) {
  return !UniqueHandle(OrNull(CreateFileW(FS::ConvertToPureFile(path), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

CZQStringW CanonicalPath(LPCWSTR path) {
  return FoldCase(ResolveExistingPart(FullPathOf(std::wstring(FS::ConvertToPureFile(path)))));
}

CZQStringW ResolvedPath(LPCWSTR path) {
  const std::wstring full = FullPathOf(std::wstring(FS::ConvertToPureFile(path)));
  return CZQStringW(WithoutLongPrefix(ResolveExistingPart(full)));
}

// Measured on the names that the file system gives what exists, which may be longer than the
// short names, or other drive, that the path reaches it by.
bool FitsPathLimit(LPCWSTR path) { return ResolvedPath(path).GetLength() < MAX_PATH; }

CZQStringW SpelledPath(LPCWSTR path) {
  std::wstring full = FullPathOf(std::wstring(FS::ConvertToPureFile(path)));
  return FoldCase(std::move(full));
}

bool IsSamePath(LPCWSTR a, LPCWSTR b) { return CanonicalPath(a) == CanonicalPath(b); }

CZQStringW MakeSafeFileName(std::wstring_view name) {
  std::wstring safe = ReplaceUnsafeCharacters(name.substr(name.find_last_of(L"\\/") + 1));
  // Windows would drop them itself, and judge the name without them.
  safe.erase(safe.find_last_not_of(L". ") + 1);
  const bool unusable = safe.empty() || safe.size() > kLongestName || IsDeviceName(safe);
  return unusable ? CZQStringW(kFallbackName) : CZQStringW(safe);
}
