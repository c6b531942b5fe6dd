// The seam to the Windows shell: every dialog, drag and program start of the plug-in goes through
// here, so that a host can answer in the shell's place. Each may run a message loop.
#pragma once

#include <optional>

#include "host/dialogs.h"

namespace WinShell {

// `flags` are BIF_*. Nothing when the user cancels.
std::optional<CZQStringW> BrowseForFolder(HWND owner, LPCWSTR title, UINT flags);
bool AskSaveFileName(OPENFILENAMEW& dialog);
HRESULT Drag(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD& effect);
// Opens a file or starts a program.
bool Open(LPCWSTR file, LPCWSTR parameters = nullptr);
// As SHChangeNotifyRegister and SHChangeNotifyDeregister.
ULONG ChangeNotifyRegister(HWND window, int sources, LONG events, UINT message,
                           const SHChangeNotifyEntry& entry);
bool ChangeNotifyDeregister(ULONG id);

}  // namespace WinShell
