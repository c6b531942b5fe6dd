// The sinks of those who put frames into chat messages and act on their files.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/file_actions.h"
#include "host/rich_edit.h"

struct CWBRichFrameExt : Sink<IWBRichFrameExt> {
  SINK_EVENT(OnFrameCreate, 3);
};

struct CNubiletTransferFileEvent : Sink<INubiletTransferFileEvent> {
  SINK_EVENT(OnEvent, 1);
};
