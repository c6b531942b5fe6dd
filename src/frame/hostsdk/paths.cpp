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

bool IsSamePath(LPCWSTR a, LPCWSTR b) {
  return FS::ConvertToPureFile(a).CompareNoCase(FS::ConvertToPureFile(b)) == 0;
}

CZQStringW MakeSafeFileName(std::wstring_view name) {
  std::wstring safe(name.substr(name.find_last_of(L"\\/") + 1));
  std::ranges::replace_if(safe, IsForbidden, L'_');
  // Windows drops a trailing dot or space, which would make it another file's name.
  const bool unusable = safe.empty() || safe.size() > kLongestName || safe.ends_with(L'.') ||
                        safe.ends_with(L' ') || IsDeviceName(safe);
  return unusable ? CZQStringW(kFallbackName) : CZQStringW(safe);
}
