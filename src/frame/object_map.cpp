#include "frame/object_map.h"

#include "docmsg/doc_msg_mgr.h"
#include "downloads/com_download_mgr.h"
#include "frame/classes/creators.h"
#include "host/plugin_classes.h"

// In the order that DllGetClassObject searches it: each class, how it is created, and what it
// registers.
// clang-format off
#define OBJECT_MAP(Entry)                                               \
  Entry(DownloadGroupShareFileAdapter, CreatePlain, nullptr)            \
  Entry(CDownloadMgr, CreateAggregatable, &CDownloadMgr::kRegistration) \
  Entry(CPxDownloaderBase, CreatePlain, nullptr)                        \
  Entry(CPXDownloadWrapper, CreatePlain, nullptr)                       \
  Entry(CGroupSharePreViewer, CreatePlain, nullptr)                     \
  Entry(CGroupFilePreviewerMgr, CreatePlain, nullptr)                   \
  Entry(CIEDataObject, CreatePlain, nullptr)                            \
  Entry(CZQOleDataSource, CreatePlain, nullptr)                         \
  Entry(CIEDropTarget, CreatePlain, nullptr)                            \
  Entry(CIEDropSource, CreatePlain, nullptr)                            \
  Entry(CStashbayEntry, CreatePlain, nullptr)                           \
  Entry(CStashbayExt, CreatePlain, nullptr)                             \
  Entry(GroupShareHandler, CreatePlain, nullptr)                        \
  Entry(CStashbayAppWin, CreatePlain, nullptr)                          \
  Entry(cUploadHandler, CreatePlain, nullptr)                           \
  Entry(CNetStorageMgr, CreatePlain, nullptr)                           \
  Entry(CDocMsgMgr, CreateAggregatable, &CDocMsgMgr::kRegistration)     \
  Entry(CDMCtrl, CreatePlain, nullptr)                                  \
  Entry(CGroupPicFileCtrlProxy, CreatePlain, nullptr)                   \
  Entry(CGroupPictureDownloadTaskCtrl, CreatePlain, nullptr)            \
  Entry(CPXUploadWrapper, CreatePlain, nullptr)                         \
  Entry(CIEVrxWrapper, CreatePlain, nullptr)                            \
  Entry(CCirrumAppWin, CreatePlain, nullptr)                            \
  Entry(CCirrumExt, CreatePlain, nullptr)                               \
  Entry(CStashbayExt4GBKTip, CreatePlain, nullptr)                      \
  Entry(CHttpDownloaderImpl, CreatePlain, nullptr)                      \
  Entry(CXQDownloaderImpl, CreatePlain, nullptr)                        \
  Entry(CDownloadManager, CreatePlain, nullptr)                         \
  Entry(CDownloadAssistantExt, CreatePlain, nullptr)                    \
  Entry(CDownloadAssistantMgr, CreatePlain, nullptr)                    \
  Entry(CDownloadTaskTips, CreatePlain, nullptr)                        \
  Entry(CGroupFileTaskCtrl, CreatePlain, nullptr)                       \
  Entry(CTaskCtrlHelper, CreatePlain, nullptr)
// clang-format on

// Each creator is instantiated with its feature's others, in frame/classes/.
#define DECLARE_CREATOR(Class, How, registration) \
  class Class;                                    \
  extern template CREATOR(How, Class);
OBJECT_MAP(DECLARE_CREATOR)

namespace {

#define MAP_ENTRY(Class, How, registration) {CLSID_##Class, ATL::How<Class>, registration},
constexpr ATL::ObjectMapEntry kObjectMap[] = {OBJECT_MAP(MAP_ENTRY)};

}  // namespace

std::span<const ATL::ObjectMapEntry> GetObjectMap() { return kObjectMap; }
