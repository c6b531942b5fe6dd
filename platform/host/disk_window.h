// The plug-in's window for the disk page.
#pragma once

#include "host/ui.h"

struct IStashbayAppWin : IYKStandardWin {
  // A jump that comes before the page has loaded waits for it.
  STDMETHOD(JumpToShare)(DWORD value) PURE;
  STDMETHOD(JumpToTemp)(DWORD value) PURE;
};
DECLARE_IID(IStashbayAppWin, "ADE74902-3CAF-4EB5-91ED-E10D4923C6B0");

// A plug-in that is not shipped with the host.
enum class OuterPlugin : int { Disk = 3 };

namespace Util::OuterPluginUpdate {

HOST_API void CheckAndUpdatePlugin(OuterPlugin plugin, BOOL force);

}  // namespace Util::OuterPluginUpdate
