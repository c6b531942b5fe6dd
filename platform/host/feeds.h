// A host component that may announce finished uploads in the plug-in's place.
#pragma once

#include "host/data.h"

struct IZQFeedsService : IUnknown {
  RESERVED_SLOTS(3, 7);
  // `files` holds "arrFiles", the local paths.
  STDMETHOD(AnnounceFiles)(DWORD groupUin, DWORD, IZQData* files, BOOL* handled) PURE;
};
DECLARE_IID(IZQFeedsService, "2E2741F3-738D-4C96-8856-4082FEDDF233");
