// The switches that take the SDK's notifications off its threads. Each posts a copy of the call to
// the main loop, and there makes it on the target: an owner's sink, which outlives its owner and
// then does nothing. So no other code of the plug-in ever runs on the SDK's threads.
#pragma once

#include "clouddrive/sdk/sdk_interfaces.h"

CComPtr<IPXDownloadEventSink> SwitchToMainLoop(IPXDownloadEventSink* target);
CComPtr<IPXUploadEventSink> SwitchToMainLoop(IPXUploadEventSink* target);
