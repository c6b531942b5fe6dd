#include "docmsg/dm_ctrl.h"
#include "docmsg/doc_msg_mgr.h"
#include "frame/classes/creators.h"

template CREATOR(CreateAggregatable, CDocMsgMgr);
template CREATOR(CreatePlain, CDMCtrl);
