#include "devhost/manifest.h"

#include "host/app_box.h"
#include "host/cloud_drive.h"
#include "host/doc_import.h"
#include "host/download_assistant.h"
#include "host/downloads.h"
#include "host/element_ext.h"
#include "host/group_share.h"
#include "host/group_window.h"
#include "host/login_flow.h"
#include "host/message_data.h"
#include "host/net_storage.h"
#include "host/plugin_classes.h"
#include "host/previewer.h"
#include "host/rich_edit.h"
#include "host/rich_picture.h"
#include "host/server_action.h"
#include "host/server_tip.h"
#include "host/share_frame.h"

namespace devhost {

const std::vector<ComponentConfig>& PluginManifest() {
  static const std::vector<ComponentConfig> kComponents = {
      // clang-format off
      {CLSID_DownloadGroupShareFileAdapter, {IID_IServerConfigurableActionExt}},
      {CLSID_CStashbayExt, {kAppBoxEntityPoint, kGroupTipPoint, IID_IGroupPluginAppExt, IID_IServerConfigurableActionExt, IID_IAppLogicExt, IID_IPreloadGroupAmboExt, kMessageMenuPoint, kHistoryMenuPoint}},
      {CLSID_CNetStorageMgr, {IID_INetStorageExt}},
      {CLSID_CStashbayExt4GBKTip, {IID_IZQGBKPopTipEvtExt}},
      {CLSID_CGroupFilePreviewerMgr, {}, IID_IGroupFilePreviewerMgr},
      {CLSID_CDownloadManager, {}, IID_IDownloadManager},
      {CLSID_CDownloadAssistantExt, {IID_IZQPostLoginFlowExt, IID_IUserDownloadExt, IID_IZQDataRouteFilterExt}},
      {CLSID_CDownloadAssistantMgr, {}, IID_IDownloadAssistantMgr},
      {CLSID_CTaskCtrlHelper, {IID_IWBChatFrameExt, IID_IWBRichFrameExt, IID_IGroupFileTaskCtrlExt, IID_IGroupShareExt, IID_IShareFrameExt, IID_IZQRichPicFileEventNotifyExt}},
      {CLSID_CDocMsgMgr, {IID_IDocFileImportExt}, IID_IDocMsgMgr},
      {CLSID_CCirrumExt, {kAppBoxEntityPoint, IID_INubiletExt, IID_IAppLogicExt}},
      // clang-format on
  };
  return kComponents;
}

const std::vector<CLSID>& PluginClasses() {
  static const std::vector<CLSID> kClasses = {
      // clang-format off
      CLSID_DownloadGroupShareFileAdapter,
      CLSID_CDownloadMgr,
      CLSID_CPxDownloaderBase,
      CLSID_CPXDownloadWrapper,
      CLSID_CGroupSharePreViewer,
      CLSID_CGroupFilePreviewerMgr,
      CLSID_CIEDataObject,
      CLSID_CZQOleDataSource,
      CLSID_CIEDropTarget,
      CLSID_CIEDropSource,
      CLSID_CStashbayEntry,
      CLSID_CStashbayExt,
      CLSID_GroupShareHandler,
      CLSID_CStashbayAppWin,
      CLSID_cUploadHandler,
      CLSID_CNetStorageMgr,
      CLSID_CDocMsgMgr,
      CLSID_CDMCtrl,
      CLSID_CGroupPicFileCtrlProxy,
      CLSID_CGroupPictureDownloadTaskCtrl,
      CLSID_CPXUploadWrapper,
      CLSID_CIEVrxWrapper,
      CLSID_CCirrumAppWin,
      CLSID_CCirrumExt,
      CLSID_CStashbayExt4GBKTip,
      CLSID_CHttpDownloaderImpl,
      CLSID_CXQDownloaderImpl,
      CLSID_CDownloadManager,
      CLSID_CDownloadAssistantExt,
      CLSID_CDownloadAssistantMgr,
      CLSID_CDownloadTaskTips,
      CLSID_CGroupFileTaskCtrl,
      CLSID_CTaskCtrlHelper,
      // clang-format on
  };
  return kClasses;
}

}  // namespace devhost
