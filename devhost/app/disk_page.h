#pragma once

#include "devhost/ui/web_control.h"

namespace devhost {

// Opens the disk page's window from the app box.
WebControl& OpenDiskPage();

}  // namespace devhost
