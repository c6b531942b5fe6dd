#include "frame/classes/creators.h"
#include "groupfile/controls/file/group_file_task_ctrl.h"
#include "groupfile/controls/helper/task_ctrl_helper.h"
#include "groupfile/controls/picture/pic_file_proxy.h"
#include "groupfile/controls/picture/picture_download_ctrl.h"
#include "groupfile/controls/preview/previewer.h"
#include "groupfile/controls/preview/previewer_mgr.h"

template CREATOR(CreatePlain, CGroupSharePreViewer);
template CREATOR(CreatePlain, CGroupFilePreviewerMgr);
template CREATOR(CreatePlain, CGroupPicFileCtrlProxy);
template CREATOR(CreatePlain, CGroupPictureDownloadTaskCtrl);
template CREATOR(CreatePlain, CGroupFileTaskCtrl);
template CREATOR(CreatePlain, CTaskCtrlHelper);
