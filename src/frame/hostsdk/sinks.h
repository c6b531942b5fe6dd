// The sinks that several features use. One that a single feature needs is declared there.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/account.h"
#include "host/app_box.h"
#include "host/install.h"
#include "host/loop.h"
#include "host/message_data.h"
#include "host/net.h"

struct CZQCallback : Sink<IZQCallback> {
  SINK_EVENT(OnCallback, 2);
};

struct CZQAsyncCallback : Sink<IZQAsyncCallback> {
  SINK_EVENT(OnAsyncCall, 1);
};

struct CZQNetSendSink : Sink<IZQNetSendSink> {
  SINK_EVENT(OnRecvReply, 2);
  SINK_EVENT(OnTimeOut, 1);
};

struct CZQContactIMStatusEvtExt : Sink<IZQContactIMStatusEvtExt> {
  SINK_EVENT(OnContactIMStatusEvt, 3);
};

struct CClickInstEvt : Sink<IClickInstEvt> {
  SINK_EVENT(OnInstallFinish, 1);
  SINK_EVENT(OnInstallCancel, 1);
};

struct CZQDataRouteFilterExt : Sink<IZQDataRouteFilterExt> {
  SINK_EVENT(OnRouteData, 3);
};

struct CZQTrellinEntityExt : Sink<IZQTrellinEntityExt> {
  SINK_EVENT(GetEntityInfo, 2);
  SINK_EVENT(OnActiveApp, 1);
  SINK_EVENT(OnGetAppWin, 2);
};

struct CAppLogicExt : Sink<IAppLogicExt> {
  SINK_EVENT(OnAppActive, 3);
};
