// The end of the login and the start of the exit.
#pragma once

#include "host/api.h"

struct IZQPostLoginFlowExt : IUnknown {
  STDMETHOD(OnFinalLoginOK)() PURE;
};
DECLARE_IID(IZQPostLoginFlowExt, "2796694A-6608-4642-901E-2A99BA575067");

struct IWBExitFlowExt : IUnknown {
  STDMETHOD(OnExitBeforeHideUI)() PURE;
};
DECLARE_IID(IWBExitFlowExt, "53F0FEDD-898F-4DA9-9F57-05F5DC5EA7A9");
