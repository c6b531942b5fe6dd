// The element that shows a web page, and the host through which the page calls a plug-in.
#pragma once

#include "host/ui.h"

// A function's id is `baseId` plus its place among those published on the element.
struct IAppWebCtrlJSHost : IUnknown {
  STDMETHOD(JSInvoke)(IYKElement* element, LPCWSTR name, DISPPARAMS* params, VARIANT* result) PURE;
  STDMETHOD(GetIDOfName)(IYKElement* element, DWORD baseId, LPCWSTR name, DWORD* id) PURE;
  STDMETHOD(GetNameOfID)(IYKElement* element, DWORD baseId, DWORD id, BSTR* name) PURE;
};
DECLARE_IID(IAppWebCtrlJSHost, "6E0C4B27-D958-4A31-B2F6-83A17C5D90E4");

enum class WebEngineKind : int { WebKit = 2 };

struct IYKWebElement : IYKControl {
  STDMETHOD(SetEngineKind)(WebEngineKind kind) PURE;
  RESERVED_SLOTS(235, 1);
  STDMETHOD(Navigate)(LPCWSTR url) PURE;
  RESERVED_SLOTS(237, 1);
  STDMETHOD(SetPageName)(LPCWSTR name) PURE;
  RESERVED_SLOTS(239, 1);
  STDMETHOD(SetBackColor)(DWORD oleColor) PURE;
  RESERVED_SLOTS(241, 3);
  STDMETHOD(SetScriptEnabled)(BOOL enabled) PURE;
  RESERVED_SLOTS(245, 15);
  STDMETHOD(Reload)() PURE;
  RESERVED_SLOTS(261, 2);
  STDMETHOD(SetCookie)
  (LPCWSTR host, LPCWSTR name, LPCWSTR value, LPCWSTR domain, LPCWSTR path) PURE;
  STDMETHOD(GetInnerControl)(IUnknown** control) PURE;  // The web control that does the work.
  RESERVED_SLOTS(265, 1);
  STDMETHOD(AttachScriptHost)(IAppWebCtrlJSHost* host) PURE;
  STDMETHOD(PublishFunctions)(const LPCWSTR* names, UINT count) PURE;
};
DECLARE_IID(IYKWebElement, "44C9EE50-AF6E-4432-B7DE-80DF3EA72E01");
