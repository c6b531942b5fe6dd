// The sink for thumbnails that are not ready at once.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/thumbnails.h"

struct CFileThumbnailSink : Sink<IFileThumbnailSink> {
  SINK_EVENT(OnGenThumbnailFinish, 4);
  SINK_EVENT(OnTransThumbnailFinish, 4);
};
