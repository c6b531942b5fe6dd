// The element that shows a web page, and carries calls between the page and the plug-in.
#pragma once

#include "host/ui.h"

struct IWebJSHost : IUnknown {
  // The order of the arguments is the control's: see the layout.
  STDMETHOD(JSInvoke)(LPCWSTR function, DISPPARAMS* arguments, VARIANT* result) PURE;
};
DECLARE_IID(IWebJSHost, "4A9D7E61-C3B8-4025-97F1-6E0C2B85D4A7");

struct IYKWebControl : IYKControl {
  // Only these names reach the script host.
  STDMETHOD(RegisterJSFunctions)(const LPCWSTR* names, UINT count, BOOL callable) PURE;
  STDMETHOD(SetJSHost)(IWebJSHost* host) PURE;
  STDMETHOD(Navigate)(LPCWSTR url) PURE;
  STDMETHOD(GetCurrentUrl)(BSTR* url) PURE;
  STDMETHOD(CallJSFunction)(LPCWSTR function, UINT count, const LPCWSTR* arguments, DWORD) PURE;
  STDMETHOD(CallJSFunctionRet)
  (LPCWSTR function, UINT count, const LPCWSTR* arguments, VARIANT* result) PURE;
  STDMETHOD(SetAllowShowMessage)(BOOL allow) PURE;
  STDMETHOD(SetAcceptDrop)(BOOL accept) PURE;
  STDMETHOD(SetDropHighlight)(BOOL highlight) PURE;
  RESERVED_SLOTS(243, 20);
  STDMETHOD(Prepare)() PURE;
};
DECLARE_IID(IYKWebControl, "AD413F7A-997E-48FE-80FA-457B2CD85A15");

// DragEnter and Drop. The data object is only lent.
struct YKDropMessage : YKMouseMessage {
  IDataObject* dataObject = nullptr;
  DWORD effect = DROPEFFECT_COPY;  // A handler may refuse the drag here.
};
ASSERT_32_BIT_SIZE(YKDropMessage, 36);

// What a drag carries, as the framework reads it.
struct OleDDData {
  enum class Kind : DWORD { Files = 2 };

  Kind kind;
  DWORD reserved[5];
  UINT count;
  const LPCWSTR* paths;
};
ASSERT_32_BIT_SIZE(OleDDData, 32);

namespace Util::YK {

// Null when the drag has nothing that the framework knows. Other kinds have other sizes.
HOST_API OleDDData* ExtractOleDDData(IDataObject* data, UINT& recordSize);
HOST_API void FreeOleDDData(OleDDData* record);

}  // namespace Util::YK
