// The app box: the host's panel of entries that open a plug-in's windows.
#pragma once

#include "host/ui.h"

// The extension point of IZQTrellinEntityExt.
inline constexpr GUID kAppBoxEntityPoint = ATL::Guid("44655A3C-39FE-46C1-A951-DA7CC5926266");

struct IZQTrellinEntityExt : IDispatch {
  STDMETHOD(GetEntityInfo)(REFGUID app, IZQData** info) PURE;
  STDMETHOD(OnActiveApp)(REFGUID app) PURE;
  STDMETHOD(OnGetAppWin)(REFGUID windowId, IYKElement** window) PURE;
  RESERVED_SLOTS(10, 1);
};
DECLARE_IID(IZQTrellinEntityExt, "5D07748C-00E5-4E9C-AFDE-A0F8BDE7D849");

// The host knows which provider an app id belongs to and calls only that one.
struct IAppLogicExt : IUnknown {
  STDMETHOD(OnAppActive)(DWORD appId, IZQData* context, BOOL* handled) PURE;
  RESERVED_SLOTS(4, 5);
};
DECLARE_IID(IAppLogicExt, "9C24945E-F4F0-4195-933D-0D9174DEEC7C");
