#include "frame/hostsdk/groupshare/save_location.h"

#include <shlobj.h>

#include <algorithm>

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/shell.h"
#include "host/dialogs.h"
#include "host/file_system.h"

namespace {

constexpr int kLongestSavePath = 250;

HWND OrDesktop(HWND owner) { return owner ? owner : GetDesktopWindow(); }

// The suffix is the sender's, so the filter is as long as it needs to be.
std::wstring MakeFilter(const CZQStringW& suffix) {
  std::wstring filter(CZQStringW::Format(L"%s File|*.%s|All Files|*.*||", suffix, suffix).View());
  std::ranges::replace(filter, L'|', L'\0');
  return filter;
}

// A trailing dot would make the name another than the one that Windows stores.
CZQStringW WithSuffix(const CZQStringW& path, const CZQStringW& suffix) {
  return suffix.IsEmpty() ? path : path + L"." + suffix;
}

// Only the name is cut, so the file stays in the chosen folder. Nothing when the folder alone
// leaves no room for a name, or a long suffix still leaves a path that no program could open.
std::optional<CZQStringW> FitToLength(const CZQStringW& path, const CZQStringW& suffix) {
  if (path.GetLength() <= kLongestSavePath) return path;
  int length = kLongestSavePath;
  if (IS_HIGH_SURROGATE(path.View()[length - 1])) --length;
  if (length <= Util::FS::GetParentFolder(path).GetLength()) return std::nullopt;
  CZQStringW fitted = WithSuffix(path.Left(length), suffix);
  return FitsPathLimit(fitted) ? std::optional(fitted) : std::nullopt;
}

}  // namespace

std::optional<CZQStringW> ChooseSaveFolder(HWND owner) {
  return WinShell::BrowseForFolder(
      OrDesktop(owner), LoadText(L"NewShare_SelectFolder"),
      BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
}

std::optional<CZQStringW> ChooseSaveLocation(const CZQStringW& defaultName, HWND owner) {
  const CZQStringW defaultSuffix = Util::FS::GetFileSuffix(defaultName);
  const std::wstring filter = MakeFilter(defaultSuffix);
  wchar_t chosen[MAX_PATH] = {};
  defaultName.View().copy(chosen, MAX_PATH - 1);

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = OrDesktop(owner);
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = MAX_PATH;
  dialog.Flags = OFN_EXPLORER;
  if (!WinShell::AskSaveFileName(dialog)) return std::nullopt;

  CZQStringW path = chosen;
  CZQStringW suffix = Util::FS::GetFileSuffix(path);
  if (suffix.IsEmpty()) {
    suffix = defaultSuffix;
    path = WithSuffix(path, suffix);
  }
  const auto fitted = FitToLength(path, suffix);
  if (!fitted) {
    Util::Misc::MessageBoxW(nullptr, LoadText(L"NewShare_Error042"), LoadText(L"Tip_Error"),
                            MB_OK | MB_ICONERROR);
  }
  return fitted;
}
