#include "devhost/services/preview/web_element.h"

#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "devhost/services/preview/preview_service.h"

namespace devhost {
namespace {

// The ids below this one are the browser's own.
constexpr DWORD kFirstFunctionId = 1000;

}  // namespace

WebElement* WebElement::In(const Element& window) {
  for (Element* element : window.Descendants()) {
    if (element->Kind() == kKind) return static_cast<WebElement*>(element);
  }
  return nullptr;
}

// A script engine calls by id, so the name goes to an id and back.
HRESULT WebElement::Invoke(const CZQStringW& function, std::vector<VARIANT> arguments) {
  const CComPtr<IAppWebCtrlJSHost> host = scriptHost;
  const CComPtr<IYKElement> self = Owner();
  DWORD id = 0;
  CZQBSTR name;
  if (!host || !m_runsScripts || FAILED(host->GetIDOfName(self, kFirstFunctionId, function, &id)) ||
      FAILED(host->GetNameOfID(self, kFirstFunctionId, id, name.Put())) ||
      std::ranges::count(m_functions, CZQStringW(name)) == 0) {
    return DISP_E_UNKNOWNNAME;
  }
  DISPPARAMS parameters = {arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  VARIANT result = {};
  const HRESULT hr = host->JSInvoke(self, function, &parameters, &result);
  VariantClear(&result);
  return hr;
}

HRESULT WebElement::Invoke(const CZQStringW& function, int argument) {
  VARIANT number = {};
  number.vt = VT_I4;
  number.lVal = argument;
  return Invoke(function, std::vector{number});
}

STDMETHODIMP WebElement::Navigate(LPCWSTR url) {
  if (Destroyed() || Fails("web.navigate")) return E_FAIL;
  navigations.push_back(FromBstr(url));
  The<Loop>().Post([this, hold = KeepAlive(), count = navigations.size()] {
    if (!Destroyed() && count == navigations.size()) The<PreviewService>().RunPage(*this);
  });
  return S_OK;
}

STDMETHODIMP WebElement::Reload() {
  return navigations.empty() ? E_FAIL : Navigate(CZQBSTR(navigations.back()).Get());
}

STDMETHODIMP WebElement::SetCookie(LPCWSTR host, LPCWSTR name, LPCWSTR value, LPCWSTR domain,
                                   LPCWSTR path) {
  if (Fails("web.cookie")) return E_FAIL;
  cookies[name] = {host, name, value, domain, path};
  return S_OK;
}

STDMETHODIMP WebElement::GetInnerControl(IUnknown** control) {
  if (!m_inner) m_inner = The<Desktop>().NewElement(L"web");
  return m_inner ? m_inner.CopyTo(control) : E_FAIL;
}

STDMETHODIMP WebElement::PublishFunctions(const LPCWSTR* names, UINT count) {
  m_functions.insert(m_functions.end(), names, names + count);
  return S_OK;
}

}  // namespace devhost
