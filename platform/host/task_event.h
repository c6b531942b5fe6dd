// Where a group's transfer errors are announced.
#pragma once

#include "host/data.h"

// "dwEventID" of an event whose "strError" is to be shown to the user.
inline constexpr DWORD kTaskErrorEvent = 3;

struct ITaskEventExt : IUnknown {
  STDMETHOD(OnTaskEvent)(DWORD groupUin, IZQData* event) PURE;
};
DECLARE_IID(ITaskEventExt, "6D7B145D-FC8B-4E54-86D1-EA5D03A72159");
