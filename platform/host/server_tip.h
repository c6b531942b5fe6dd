// The pop tips that a server pushes. An extension may draw the body of those that are meant for it.
#pragma once

#include "host/ui.h"

// Both answer S_FALSE for what they leave to the host.
struct IZQGBKPopTipEvtExt : IUnknown {
  RESERVED_SLOTS(3, 1);
  STDMETHOD(OnGetSpecialUI)(IYKElement* tipWindow, IZQData* tip) PURE;
  STDMETHOD(OnMessageEvent)(IZQData* tip, DWORD flags, LPARAM, BOOL* passOn) PURE;
  RESERVED_SLOTS(6, 1);
};
DECLARE_IID(IZQGBKPopTipEvtExt, "D08ECAF5-4559-4A2C-9F85-9E3EEDFA8678");
