// Member functions as script functions of a web element's page. Names match in any case. The
// bridge forgets an element that is destroyed.
#pragma once

#include <map>

#include "frame/hostsdk/ui/listeners.h"
#include "host/web_element.h"

struct CAppWebCtrlJSHostSink : Sink<IAppWebCtrlJSHost> {
  SINK_EVENT(JSInvoke, 4);
  SINK_EVENT(GetIDOfName, 4);
  SINK_EVENT(GetNameOfID, 4);
};

class CAppWebCtrlJSEventHelper {
 public:
  CAppWebCtrlJSEventHelper();

  // The handler takes (IYKElement*, DISPPARAMS*, VARIANT* result).
  template <class Owner, class Method>
  HRESULT AddScriptFunction(IYKWebElement* element, const CZQStringW& name, Owner* owner,
                            Method method) {
    return method ? Add(element, {name, BindHandler(owner, method)}) : E_FAIL;
  }

 private:
  struct Function {
    CZQStringW name;
    std::function<HRESULT(IYKElement*, DISPPARAMS*, VARIANT*)> handler;
  };

  HRESULT Add(IYKWebElement* element, const Function& function);
  std::optional<DWORD> IndexOf(IYKElement* element, const CZQStringW& name) const;

  HRESULT JSInvoke(IYKElement* element, LPCWSTR name, DISPPARAMS* params, VARIANT* result);
  HRESULT GetIDOfName(IYKElement* element, DWORD baseId, LPCWSTR name, DWORD* id) const;
  HRESULT GetNameOfID(IYKElement* element, DWORD baseId, DWORD id, BSTR* name) const;
  HRESULT OnElementDestroy(IYKElement* element);

  std::map<IYKElement*, std::vector<Function>> m_functions;
  SinkPtr<CAppWebCtrlJSHostSink> m_scriptSink;
  SinkPtr<CYKElementDestroyListener> m_destroySink;
};
