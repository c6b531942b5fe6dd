// The sink for the events of the host's rich picture objects.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/rich_picture.h"

struct CZQRichPicFileEventNotifyExt : Sink<IZQRichPicFileEventNotifyExt> {
  SINK_EVENT(OnOleObjCreate, 5);
  SINK_EVENT(OnOleObjDelete, 2);
  SINK_EVENT(OnOleObjUpdate, 3);
  SINK_EVENT(OnCmd, 4);
};
