#include "frame/hostsdk/shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/host_access.h"

namespace WinShell {

std::optional<CZQStringW> BrowseForFolder(HWND owner, LPCWSTR title, UINT flags) {
  if (const auto shell = GetHostService<IZQShell>()) {
    CZQBSTR folder;
    if (!shell->BrowseForFolder(owner, title, flags, folder.Put())) return std::nullopt;
    return folder;
  }

  BROWSEINFOW browse = {};
  browse.hwndOwner = owner;
  browse.lpszTitle = title;
  browse.ulFlags = flags;
  const UniqueCoTaskMem<ITEMIDLIST> picked(SHBrowseForFolderW(&browse));
  wchar_t folder[MAX_PATH] = {};
  if (!picked || !SHGetPathFromIDListW(picked.get(), folder)) return std::nullopt;
  return folder;
}

bool AskSaveFileName(OPENFILENAMEW& dialog) {
  const auto shell = GetHostService<IZQShell>();
  return shell ? shell->AskSaveFileName(&dialog) : GetSaveFileNameW(&dialog);
}

HRESULT Drag(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD& effect) {
  const auto shell = GetHostService<IZQShell>();
  return shell ? shell->Drag(data, source, allowedEffects, &effect)
               : DoDragDrop(data, source, allowedEffects, &effect);
}

bool Open(LPCWSTR file, LPCWSTR parameters) {
  if (const auto shell = GetHostService<IZQShell>()) return shell->Open(file, parameters);

  constexpr INT_PTR kLastErrorCode = 32;
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", file, parameters, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > kLastErrorCode;
}

ULONG ChangeNotifyRegister(HWND window, int sources, LONG events, UINT message,
                           const SHChangeNotifyEntry& entry) {
  const auto shell = GetHostService<IZQShell>();
  return shell ? shell->ChangeNotifyRegister(window, sources, events, message, 1, &entry)
               : SHChangeNotifyRegister(window, sources, events, message, 1, &entry);
}

bool ChangeNotifyDeregister(ULONG id) {
  const auto shell = GetHostService<IZQShell>();
  return shell ? shell->ChangeNotifyDeregister(id) : SHChangeNotifyDeregister(id);
}

}  // namespace WinShell
