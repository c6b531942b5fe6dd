#include "downloads/accelerated_downloader.h"
#include "downloads/assistant/assistant_ext.h"
#include "downloads/assistant/assistant_mgr.h"
#include "downloads/assistant/task_tips.h"
#include "downloads/com_download_mgr.h"
#include "downloads/downloaders_by_type.h"
#include "downloads/http_downloader.h"
#include "frame/classes/creators.h"

template CREATOR(CreateAggregatable, CDownloadMgr);
template CREATOR(CreatePlain, CHttpDownloaderImpl);
template CREATOR(CreatePlain, CXQDownloaderImpl);
template CREATOR(CreatePlain, CDownloadManager);
template CREATOR(CreatePlain, CDownloadAssistantExt);
template CREATOR(CreatePlain, CDownloadAssistantMgr);
template CREATOR(CreatePlain, CDownloadTaskTips);
