// The web element, without a browser. It keeps what it is told, and the preview service stands for
// the pages.
#pragma once

#include "devhost/ui/element_impl.h"
#include "host/web_element.h"

namespace devhost {

struct Cookie {
  CZQStringW host;
  CZQStringW name;
  CZQStringW value;
  CZQStringW domain;
  CZQStringW path;
};

class HOST_API WebElement : public FrameImpl<IYKWebElement> {
 public:
  static constexpr wchar_t kKind[] = L"webelement";

  using FrameImpl::FrameImpl;

  // The one in a window; null when it has none.
  static WebElement* In(const Element& window);

  // The page calls a function of the plug-in.
  HRESULT Invoke(const CZQStringW& function, std::vector<VARIANT> arguments);
  HRESULT Invoke(const CZQStringW& function, int argument);

  std::vector<CZQStringW> navigations;   // A reload is one too.
  std::map<CZQStringW, Cookie> cookies;  // By name.
  CComPtr<IAppWebCtrlJSHost> scriptHost;

  STDMETHODIMP SetEngineKind(WebEngineKind kind) override {
    return Set("engine", static_cast<int>(kind));
  }
  STDMETHODIMP SetPageName(LPCWSTR name) override { return Set("page", name); }
  STDMETHODIMP SetBackColor(DWORD color) override { return Set("backColor", color); }
  STDMETHODIMP SetScriptEnabled(BOOL enabled) override { return Give(&m_runsScripts, enabled); }
  STDMETHODIMP Navigate(LPCWSTR url) override;
  STDMETHODIMP Reload() override;
  STDMETHODIMP SetCookie(LPCWSTR host, LPCWSTR name, LPCWSTR value, LPCWSTR domain,
                         LPCWSTR path) override;
  STDMETHODIMP GetInnerControl(IUnknown** control) override;
  STDMETHODIMP AttachScriptHost(IAppWebCtrlJSHost* host) override {
    return Give(&scriptHost, host);
  }
  STDMETHODIMP PublishFunctions(const LPCWSTR* names, UINT count) override;

 private:
  void OnDestroy() override { scriptHost.Reset(); }

  bool m_runsScripts = false;
  std::vector<CZQStringW> m_functions;
  CComPtr<IYKElement> m_inner;
};

}  // namespace devhost
