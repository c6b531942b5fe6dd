// The sink that hears a file's import into an online document begin and end.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/doc_import.h"

struct CDocFileImportSink : Sink<IDocFileImportSink> {
  SINK_EVENT(OnBeginImport, 1);
  SINK_EVENT(OnEndImport, 1);
};
