#include "clouddrive/diskpage/drop_target.h"
#include "clouddrive/diskpage/stashbay_app_win.h"
#include "clouddrive/sdk/cloud_downloader.h"
#include "clouddrive/sdk/download_wrapper.h"
#include "clouddrive/sdk/page_upload_object.h"
#include "clouddrive/sdk/upload_wrapper.h"
#include "clouddrive/window/cirrum_app_win.h"
#include "clouddrive/window/cirrum_ext.h"
#include "frame/classes/creators.h"

template CREATOR(CreatePlain, CPxDownloaderBase);
template CREATOR(CreatePlain, CPXDownloadWrapper);
template CREATOR(CreatePlain, CIEDropTarget);
template CREATOR(CreatePlain, CStashbayAppWin);
template CREATOR(CreatePlain, CPXUploadWrapper);
template CREATOR(CreatePlain, CIEVrxWrapper);
template CREATOR(CreatePlain, CCirrumAppWin);
template CREATOR(CreatePlain, CCirrumExt);
