#include "groupfile/controls/preview/work_area.h"

#include "frame/hostsdk/log.h"
#include "groupfile/controls/preview/preview_protocol.h"
#include "host/ui.h"

RECT WorkAreaBeside(const RECT& taskbar, SIZE screen) {
  const RECT whole = {0, 0, screen.cx, screen.cy};
  RECT area = whole;
  if (taskbar.top == 0 && taskbar.right == screen.cx) {
    area.right = taskbar.left;
  } else if (taskbar.top == 0 && taskbar.left == 0) {
    area.left = taskbar.right;
  }
  return IsRectEmpty(&area) ? whole : area;
}

RECT GetDesktopWorkRect() {
  RECT taskbar = {};
  if (const HWND window = FindWindowW(L"Shell_TrayWnd", nullptr)) GetWindowRect(window, &taskbar);
  RECT area =
      WorkAreaBeside(taskbar, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  LogInfo(kPreviewLogTag, L"rcDesktop top[%lu] bottom[%lu] left[%lu], right[%lu]", area.top,
          area.bottom, area.left, area.right);
  Util::YK::DPI::UnscaleRECT(area);
  LogInfo(kPreviewLogTag, L"rcDesktop unscale top[%lu] bottom[%lu] left[%lu], right[%lu]", area.top,
          area.bottom, area.left, area.right);
  return area;
}
