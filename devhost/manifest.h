// The host's configuration for the plug-in.
#pragma once

#include <optional>
#include <vector>

#include "host/api.h"

namespace devhost {

struct ComponentConfig {
  CLSID clsid;
  std::vector<GUID> extensionPoints = {};  // Asked for with GetExtension, and added there.
  std::optional<IID> service = {};         // Under which the host offers the component itself.
};

// The components that the host creates at start-up, in order.
const std::vector<ComponentConfig>& PluginManifest();

// Every class that the DLL serves.
HOST_API const std::vector<CLSID>& PluginClasses();

}  // namespace devhost
