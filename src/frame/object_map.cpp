#include "frame/object_map.h"

#include "clouddrive/diskpage/drop_target.h"
#include "clouddrive/diskpage/stashbay_app_win.h"
#include "clouddrive/sdk/cloud_downloader.h"
#include "clouddrive/sdk/download_wrapper.h"
#include "clouddrive/sdk/transfer_object.h"
#include "clouddrive/sdk/upload_wrapper.h"
#include "clouddrive/window/cirrum_ext.h"
#include "docmsg/dm_ctrl.h"
#include "docmsg/doc_msg_mgr.h"
#include "downloads/accelerated_downloader.h"
#include "downloads/assistant/assistant_ext.h"
#include "downloads/assistant/assistant_mgr.h"
#include "downloads/assistant/task_tips.h"
#include "downloads/download_manager.h"
#include "downloads/download_mgr.h"
#include "downloads/http_downloader.h"
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/ole/data_source.h"
#include "frame/hostsdk/ole/drop_source.h"
#include "frame/pop_tip_ext.h"
#include "frame/stashbay_entry.h"
#include "groupfile/controls/file/group_file_task_ctrl.h"
#include "groupfile/controls/helper/task_ctrl_helper.h"
#include "groupfile/controls/picture/pic_file_proxy.h"
#include "groupfile/controls/picture/picture_download_ctrl.h"
#include "groupfile/controls/preview/previewer_mgr.h"
#include "groupfile/transfer/group_share_handler.h"
#include "groupfile/transfer/link_adapter.h"
#include "groupfile/transfer/net_storage_mgr.h"
#include "groupfile/transfer/upload_handler.h"
#include "host/plugin_classes.h"

namespace {

using ATL::CreateAggregatable;
using ATL::CreatePlain;

constexpr ATL::ObjectMapEntry kObjectMap[] = {
    {CLSID_DownloadGroupShareFileAdapter, CreatePlain<DownloadGroupShareFileAdapter>},
    {CLSID_CDownloadMgr, CreateAggregatable<CDownloadMgr>, &CDownloadMgr::kRegistration},
    {CLSID_CPxDownloaderBase, CreatePlain<CPxDownloaderBase>},
    {CLSID_CPXDownloadWrapper, CreatePlain<CPXDownloadWrapper>},
    {CLSID_CGroupSharePreViewer, CreatePlain<CGroupSharePreViewer>},
    {CLSID_CGroupFilePreviewerMgr, CreatePlain<CGroupFilePreviewerMgr>},
    {CLSID_CIEDataObject, CreatePlain<CIEDataObject>},
    {CLSID_CZQOleDataSource, CreatePlain<CZQOleDataSource>},
    {CLSID_CIEDropTarget, CreatePlain<CIEDropTarget>},
    {CLSID_CIEDropSource, CreatePlain<CIEDropSource>},
    {CLSID_CStashbayEntry, CreatePlain<CStashbayEntry>},
    {CLSID_CStashbayExt, CreatePlain<CStashbayExt>},
    {CLSID_GroupShareHandler, CreatePlain<GroupShareHandler>},
    {CLSID_CStashbayAppWin, CreatePlain<CStashbayAppWin>},
    {CLSID_cUploadHandler, CreatePlain<cUploadHandler>},
    {CLSID_CNetStorageMgr, CreatePlain<CNetStorageMgr>},
    {CLSID_CDocMsgMgr, CreateAggregatable<CDocMsgMgr>, &CDocMsgMgr::kRegistration},
    {CLSID_CDMCtrl, CreatePlain<CDMCtrl>},
    {CLSID_CGroupPicFileCtrlProxy, CreatePlain<CGroupPicFileCtrlProxy>},
    {CLSID_CGroupPictureDownloadTaskCtrl, CreatePlain<CGroupPictureDownloadTaskCtrl>},
    {CLSID_CPXUploadWrapper, CreatePlain<CPXUploadWrapper>},
    {CLSID_CIEVrxWrapper, CreatePlain<CIEVrxWrapper>},
    {CLSID_CCirrumAppWin, CreatePlain<CCirrumAppWin>},
    {CLSID_CCirrumExt, CreatePlain<CCirrumExt>},
    {CLSID_CStashbayExt4GBKTip, CreatePlain<CStashbayExt4GBKTip>},
    {CLSID_CHttpDownloaderImpl, CreatePlain<CHttpDownloaderImpl>},
    {CLSID_CXQDownloaderImpl, CreatePlain<CXQDownloaderImpl>},
    {CLSID_CDownloadManager, CreatePlain<CDownloadManager>},
    {CLSID_CDownloadAssistantExt, CreatePlain<CDownloadAssistantExt>},
    {CLSID_CDownloadAssistantMgr, CreatePlain<CDownloadAssistantMgr>},
    {CLSID_CDownloadTaskTips, CreatePlain<CDownloadTaskTips>},
    {CLSID_CGroupFileTaskCtrl, CreatePlain<CGroupFileTaskCtrl>},
    {CLSID_CTaskCtrlHelper, CreatePlain<CTaskCtrlHelper>},
};

}  // namespace

std::span<const ATL::ObjectMapEntry> GetObjectMap() { return kObjectMap; }
