// The host's one-click installer for optional programs.
#pragma once

#include "host/data.h"

struct IClickInstall : IUnknown {
  STDMETHOD(Install)(IZQData* request) PURE;
};
DECLARE_IID(IClickInstall, "C665CD55-2095-4FEA-AA0B-05F95665C01E");

struct IClickInstEvt : IDispatch {
  STDMETHOD(OnInstallFinish)(LPCWSTR moduleName) PURE;
  STDMETHOD(OnInstallCancel)(LPCWSTR moduleName) PURE;
  RESERVED_SLOTS(9, 1);
};
DECLARE_IID(IClickInstEvt, "788E958D-A07E-463C-AEA9-360BB757F723");
