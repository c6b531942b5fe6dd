// What asks the user and waits: message boxes, file dialogs, drags. Events go on arriving
// meanwhile.
#pragma once

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "host/strings.h"
#include "host/ui.h"

// A box type beside MB_OK and its kin: two buttons with the caller's own texts.
inline constexpr UINT kCustomButtons = 9;
inline constexpr int kFirstCustomButton = 13;
inline constexpr int kSecondCustomButton = 14;

struct IWBMessageBoxEx : IYKStandardWin {
  STDMETHOD(ShowModalOver)(IYKFrame* owner, int* answer, DWORD flags) PURE;
  RESERVED_SLOTS(321, 3);
  STDMETHOD(SetContent)(LPCWSTR text) PURE;
  RESERVED_SLOTS(325, 1);
  STDMETHOD(SetBoxType)(UINT type) PURE;
};
DECLARE_IID(IWBMessageBoxEx, "1265E0AE-3E9A-4DBD-B348-8C6D7D32895A");

// Each returns the button that was pressed; IDCANCEL for a box that was closed.
namespace Util::Misc {

HOST_API int MessageBoxW(IYKFrame* owner, LPCWSTR text, LPCWSTR title, UINT type);
// `box` is filled before the box shows, so that whoever can see it may close it.
HOST_API int MessageBoxW(IYKFrame* owner, CComPtr<IWBMessageBoxEx>& box, LPCWSTR text,
                         LPCWSTR title, UINT type);
HOST_API int MessageBoxExW(IYKFrame* owner, LPCWSTR text, LPCWSTR title, UINT type,
                           IZQData* buttons);

}  // namespace Util::Misc

struct HOST_API CZQFileDialog {
  enum class Mode { Open, Save };

  // IDOK, with `paths` filled, or IDCANCEL.
  int DoModal();

  Mode mode = Mode::Open;
  CZQStringW defaultExtension = {};
  CZQStringW fileName = {};
  DWORD flags = 0;         // OFN_*
  CZQStringW filter = {};  // "Name|*.ext|...||"
  HWND owner = nullptr;
  std::vector<CZQStringW> paths = {};
};

// An optional service: a host that offers it answers in the place of the Windows shell.
struct IZQShell : IUnknown {
  STDMETHOD_(BOOL, BrowseForFolder)(HWND owner, LPCWSTR title, UINT flags, BSTR* folder) PURE;
  STDMETHOD_(BOOL, AskSaveFileName)(OPENFILENAMEW* dialog) PURE;
  STDMETHOD(Drag)(IDataObject* data, IDropSource* source, DWORD allowed, DWORD* effect) PURE;
  STDMETHOD_(BOOL, Open)(LPCWSTR file, LPCWSTR parameters) PURE;
  STDMETHOD_(ULONG, ChangeNotifyRegister)
  (HWND window, int sources, LONG events, UINT message, int count,
   const SHChangeNotifyEntry* entries) PURE;
  STDMETHOD_(BOOL, ChangeNotifyDeregister)(ULONG id) PURE;
};
DECLARE_IID(IZQShell, "B03F6C52-19E7-4D84-A6C0-8E25F7D13B99");
