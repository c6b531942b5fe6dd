/*
 * Opens an app by number through the app box, then finds its window by name and hands out the web
 * control inside it.
 */
#include "devhost/app/disk_page.h"

#include "devhost/app/client.h"
#include "devhost/services/app_box.h"
#include "host/plugin_classes.h"

namespace devhost {

WebControl& OpenDiskPage() {
  constexpr DWORD kDiskPageApp = 1013;
  app_box::Open(CLSID_CStashbayExt, kDiskPageApp);
  const Element* window = The<Desktop>().FindWindowNamed(L"StashbayAppWin");
  Require(window, L"the disk page's window did not open");
  return *WebControl::In(*window);
}

}  // namespace devhost
