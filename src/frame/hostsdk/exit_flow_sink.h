// The sink for the start of the host's exit.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/login_flow.h"

struct CWBExitFlowExt : Sink<IWBExitFlowExt> {
  SINK_EVENT(OnExitBeforeHideUI, 0);
};
