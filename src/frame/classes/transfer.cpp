#include "frame/classes/creators.h"
#include "groupfile/transfer/group_share_handler.h"
#include "groupfile/transfer/link_adapter.h"
#include "groupfile/transfer/net_storage_mgr.h"
#include "groupfile/transfer/upload_handler.h"

template CREATOR(CreatePlain, DownloadGroupShareFileAdapter);
template CREATOR(CreatePlain, GroupShareHandler);
template CREATOR(CreatePlain, cUploadHandler);
template CREATOR(CreatePlain, CNetStorageMgr);
