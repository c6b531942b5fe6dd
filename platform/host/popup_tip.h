// The small windows that the host pops up in a corner of the screen.
#pragma once

#include "host/ui.h"

struct IZQPopupTipSink : IUnknown {
  // The window has been created, and is to be filled.
  STDMETHOD(OnInitUpdate)(IYKWin* window) PURE;
  RESERVED_SLOTS(4, 1);
  STDMETHOD(OnMessage)(IYKElement* element, LPARAM, LPARAM, YKMessage* message) PURE;
  RESERVED_SLOTS(6, 1);
};
DECLARE_IID(IZQPopupTipSink, "2C96683F-5771-491B-B49E-B131CE3E515B");

struct IZQPopupTipService : IUnknown {
  RESERVED_SLOTS(3, 5);
  STDMETHOD(ShowTip)(IZQPopupTipSink* sink, LPARAM, LPCWSTR type, LPARAM, LPARAM, BOOL now) PURE;
  RESERVED_SLOTS(9, 1);
  STDMETHOD(CloseTip)(IYKWin* window, BOOL now) PURE;
};
DECLARE_IID(IZQPopupTipService, "D3301FA6-72DF-4359-8732-75F0A87BAD64");
