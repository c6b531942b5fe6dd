// The host's window for looking at a picture.
#pragma once

#include "host/data.h"

struct IPictureViewer : IDispatch {
  // `picture` has "g_dwLoadingType", "g_bsUrl" and "g_bShowSaveCirrumBtn".
  STDMETHOD(ShowPicture)(IZQData* picture) PURE;
  RESERVED_SLOTS(8, 1);
  STDMETHOD(OpenLocalPicture)(LPCWSTR path, DWORD flags) PURE;
};
DECLARE_IID(IPictureViewer, "33208C85-6552-4770-8486-6DA3D16A9AE6");
