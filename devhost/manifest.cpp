#include "devhost/manifest.h"

#include "host/group_share.h"
#include "host/plugin_classes.h"
#include "host/rich_edit.h"
#include "host/rich_picture.h"
#include "host/share_frame.h"

namespace devhost {

const std::vector<ComponentConfig>& PluginManifest() {
  static const std::vector<ComponentConfig> kComponents = {
      // clang-format off
      {CLSID_CTaskCtrlHelper, {IID_IWBChatFrameExt, IID_IWBRichFrameExt, IID_IGroupFileTaskCtrlExt, IID_IGroupShareExt, IID_IShareFrameExt, IID_IZQRichPicFileEventNotifyExt}},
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
      CLSID_cUploadHandler,
      CLSID_CTaskCtrlHelper,
      // clang-format on
  };
  return kClasses;
}

}  // namespace devhost
