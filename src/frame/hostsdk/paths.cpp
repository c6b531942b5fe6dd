#include "frame/hostsdk/paths.h"

#include <algorithm>

#include "frame/hostsdk/handles.h"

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

bool IsFormatCharacter(char32_t c) {
  return std::ranges::any_of(
      kFormatCharacters, [c](const auto& range) { return range.first <= c && c <= range.second; });
}

// Each forbidden or format character, a surrogate pair counting as one, becomes one '_'.
std::wstring ReplaceUnsafeCharacters(std::wstring_view name) {
  std::wstring safe;
  for (size_t i = 0; i < name.size(); ++i) {
    const bool pair =
        IS_HIGH_SURROGATE(name[i]) && i + 1 < name.size() && IS_LOW_SURROGATE(name[i + 1]);
    const char32_t c =
        pair ? 0x10000 + ((name[i] - 0xD800) << 10) + (name[i + 1] - 0xDC00) : name[i];
    if (IsForbidden(name[i]) || IsFormatCharacter(c)) {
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

}  // namespace

CZQStringW MakeOSRootPath(LPCWSTR path) { return FS::CombineQNC(kOSRoot, path); }

bool DeleteFileUnderOSRoot(LPCWSTR path) { return FS::DeleteFileW(MakeOSRootPath(path)); }

bool RenameFileUnderOSRoot(LPCWSTR from, LPCWSTR to) {
  return FS::RenameFile(MakeOSRootPath(from), MakeOSRootPath(to));
}

bool IsOpenElsewhere(LPCWSTR path) {
  return !UniqueHandle(OrNull(CreateFileW(FS::ConvertToPureFile(path), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

CZQStringW CanonicalPath(LPCWSTR path) {
  std::wstring plain(FS::ConvertToPureFile(path).View());
  if (plain.starts_with(L"\\\\?\\UNC\\")) {
    plain.replace(0, 8, L"\\\\");
  } else if (plain.starts_with(L"\\\\?\\")) {
    plain.erase(0, 4);
  }
  const DWORD room = GetFullPathNameW(plain.c_str(), 0, nullptr, nullptr);
  std::wstring full(room, L'\0');
  const DWORD length = room ? GetFullPathNameW(plain.c_str(), room, full.data(), nullptr) : 0;
  full.resize(length < room ? length : 0);
  if (full.empty()) full = plain;
  // The ordinal upper case, which is the one that the file system compares names in.
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full.c_str(), static_cast<int>(full.size()),
                full.data(), static_cast<int>(full.size()), nullptr, nullptr, 0);
  return CZQStringW(full);
}

bool IsSamePath(LPCWSTR a, LPCWSTR b) { return CanonicalPath(a) == CanonicalPath(b); }

CZQStringW MakeSafeFileName(std::wstring_view name) {
  std::wstring safe = ReplaceUnsafeCharacters(name.substr(name.find_last_of(L"\\/") + 1));
  // Windows would drop them itself, and judge the name without them.
  safe.erase(safe.find_last_not_of(L". ") + 1);
  const bool unusable = safe.empty() || safe.size() > kLongestName || IsDeviceName(safe);
  return unusable ? CZQStringW(kFallbackName) : CZQStringW(safe);
}
