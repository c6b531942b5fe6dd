#include "clouddrive/shared/shell_change_notifier.h"

#include <shlobj.h>

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/shell.h"

namespace {

constexpr wchar_t kTag[] = L"Stashbay";
constexpr UINT kNotificationMessage = WM_USER + 0x78;
constexpr UINT kTimerMs = 5000;

// Empty unless the notification is about a new file.
CZQStringW CreatedPath(WPARAM wParam, LPARAM lParam) {
  PIDLIST_ABSOLUTE* items = nullptr;
  LONG event = 0;
  const HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam),
                                                static_cast<DWORD>(lParam), &items, &event);
  if (!lock) return {};
  // The list lies in the shell's shared block, where it need not be aligned.
  PIDLIST_ABSOLUTE first = nullptr;
  // NOLINTNEXTLINE(bugprone-multi-level-implicit-pointer-conversion): copies a pointer's bytes.
  if (items) memcpy(&first, items, sizeof(void*));
  wchar_t path[1024] = {};
  if (first) SHGetPathFromIDListW(first, path);
  return SHChangeNotification_Unlock(lock) && event == SHCNE_CREATE ? path : L"";
}

bool IsFolder(const CZQStringW& path) {
  return !path.IsEmpty() && FS::IsDirectoryExist(MakeOSRootPath(path));
}

}  // namespace

// A subclassed stock window, so that no window class outlives the DLL.
HWND CSHChangeNotifier::Create() {
  const HWND window =
      CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  }
  return window;
}

LRESULT CALLBACK CSHChangeNotifier::WindowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message != kNotificationMessage) return DefWindowProcW(window, message, wParam, lParam);
  auto* notifier = reinterpret_cast<CSHChangeNotifier*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return NoThrow([&] { return notifier->OnFileCreated(CreatedPath(wParam, lParam)); });
}

void CSHChangeNotifier::Expect(const CZQStringW& dragKey, const CZQStringW& sourceFolder,
                               const CZQStringW& name) {
  m_strDragKey = dragKey;
  m_strSourceFolder = sourceFolder;
  m_strExpectedName = name;
}

bool CSHChangeNotifier::Register() {
  const bool registered = RegisterWithShell();
  registered ? m_timer.SetInterval(kTimerMs) : Deregister();
  return registered;
}

bool CSHChangeNotifier::RegisterWithShell() {
  if (m_ulNotifyId != 0) {
    LogError(kTag, L"SHChangeNotifyRegister Error, NotifyId is not NULL when Registering!");
    return false;
  }
  PIDLIST_ABSOLUTE found = nullptr;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &found);
  const UniqueCoTaskMem<ITEMIDLIST> desktop(found);
  if (!desktop) return false;

  const SHChangeNotifyEntry everything = {desktop.get(), TRUE};
  m_ulNotifyId =
      WinShell::ChangeNotifyRegister(m_window.get(), SHCNRF_ShellLevel | SHCNRF_NewDelivery,
                                     SHCNE_CREATE, kNotificationMessage, everything);
  if (m_ulNotifyId == 0) {
    LogError(kTag, L"SHChangeNotifyRegister Failed, m_ulNotifyId is 0");
    return false;
  }
  if (m_ulNotifyId <= m_ulLastNotifyId) {
    LogError(kTag,
             L"SHChangeNotifyRegister Failed, New NotifyId is too small ,explorer has something "
             L"wrong!");
    m_shellBroken = true;
    return false;
  }
  m_ulLastNotifyId = m_ulNotifyId;
  return true;
}

void CSHChangeNotifier::Deregister() {
  m_timer.Erase();
  const ULONG id = std::exchange(m_ulNotifyId, 0);
  if (id != 0 && !WinShell::ChangeNotifyDeregister(id)) {
    LogError(kTag, L"SHChangeNotifyDeregister return FALSE");
  }
}

HRESULT CSHChangeNotifier::OnFileCreated(const CZQStringW& path) {
  const CZQStringW folder = Util::FS::GetParentFolder(path);
  const CZQStringW name = Util::FS::GetFileName(path);
  if (name.IsEmpty() || name.CompareNoCase(m_strExpectedName) != 0) return E_FAIL;
  // The placeholder's own creation is announced too.
  if (!IsFolder(m_strSourceFolder) || !IsFolder(folder) || IsSamePath(folder, m_strSourceFolder)) {
    return E_FAIL;
  }

  if (!DeleteFileUnderOSRoot(path)) LogError(kTag, L"DeleteTargetFile %s Failed", path);
  m_strExpectedName = m_strSourceFolder = {};
  m_onAddTargetPath(CZQStringW(m_strDragKey), folder);
  return S_OK;
}

void CSHChangeNotifier::OnTimer() {
  if (!m_keepAlive) Deregister();
}
