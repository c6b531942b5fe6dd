#include "devhost/manifest.h"

#include "host/plugin_classes.h"

namespace devhost {

const std::vector<ComponentConfig>& PluginManifest() {
  static const std::vector<ComponentConfig> kComponents = {
      // clang-format off
      // clang-format on
  };
  return kComponents;
}

const std::vector<CLSID>& PluginClasses() {
  static const std::vector<CLSID> kClasses = {
      // clang-format off
      CLSID_CIEDataObject,
      CLSID_CZQOleDataSource,
      CLSID_CIEDropSource,
      CLSID_CStashbayEntry,
      // clang-format on
  };
  return kClasses;
}

}  // namespace devhost
