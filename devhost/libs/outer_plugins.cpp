#include "host/disk_window.h"

// This host's plug-ins are always up to date.
void Util::OuterPluginUpdate::CheckAndUpdatePlugin(OuterPlugin, BOOL) {}
