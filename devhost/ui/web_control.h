// The web control, without a browser: whoever holds it stands for the page. Script values are JSON.
#pragma once

#include <json/json.h>

#include <optional>

#include "devhost/ui/element_impl.h"
#include "host/web_control.h"

namespace devhost {

// A call of the plug-in into the page.
struct ScriptCall {
  CZQStringW function;
  std::vector<CZQStringW> arguments;
};

struct InvokeResult {
  HRESULT hr;
  Json::Value value;  // Null when the result was left untouched.
};

// A layout's <web arguments="reversed"> hands the page's last argument over first, and its
// <web texts="counted"> reads the texts of a call into the page by their count, as BSTRs.
class HOST_API WebControl : public FrameImpl<IYKWebControl> {
 public:
  using FrameImpl::FrameImpl;

  // The first web control in a window; null when it has none.
  static WebControl* In(const Element& window);

  const CZQStringW& Url() const { return m_url; }
  // The page goes elsewhere by itself, as when its user follows a link.
  void GoTo(const CZQStringW& url) { m_url = url; }

  // The page calls a function of the plug-in. A JSON array or object among the arguments is a
  // script object.
  InvokeResult Invoke(const CZQStringW& function, const std::vector<Json::Value>& arguments = {});

  // The page's script: the function's value, or nothing for a call that fails. Without it every
  // call succeeds and has no value.
  std::function<std::optional<Json::Value>(const ScriptCall&)> script;
  std::vector<ScriptCall> calls;
  std::vector<ScriptCall> CallsOf(std::wstring_view function) const;

  STDMETHODIMP RegisterJSFunctions(const LPCWSTR* names, UINT count, BOOL callable) override;
  STDMETHODIMP SetJSHost(IWebJSHost* host) override { return Give(&m_host, host); }
  STDMETHODIMP Navigate(LPCWSTR url) override {
    GoTo(FromBstr(url));
    return S_OK;
  }
  STDMETHODIMP GetCurrentUrl(BSTR* url) override { return Give(url, m_url); }
  STDMETHODIMP CallJSFunction(LPCWSTR function, UINT count, const LPCWSTR* texts, DWORD) override;
  STDMETHODIMP CallJSFunctionRet(LPCWSTR function, UINT count, const LPCWSTR* texts,
                                 VARIANT* result) override;
  STDMETHODIMP SetAllowShowMessage(BOOL allow) override { return Set("showMessages", allow); }
  STDMETHODIMP SetAcceptDrop(BOOL accept) override { return Set("acceptDrop", accept); }
  STDMETHODIMP SetDropHighlight(BOOL highlight) override { return Set("highlight", highlight); }
  STDMETHODIMP Prepare() override { return S_OK; }

 private:
  void OnDestroy() override;

  CZQStringW m_url;
  std::vector<CZQStringW> m_functions;
  CComPtr<IWebJSHost> m_host;
};

}  // namespace devhost
