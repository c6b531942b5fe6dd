#include "groupfile/controls/preview/script_bridge.h"

CAppWebCtrlJSEventHelper::CAppWebCtrlJSEventHelper() {
  using Self = CAppWebCtrlJSEventHelper;
  m_scriptSink.Bind<&IAppWebCtrlJSHost::JSInvoke>(this, &Self::JSInvoke);
  m_scriptSink.Bind<&IAppWebCtrlJSHost::GetIDOfName>(this, &Self::GetIDOfName);
  m_scriptSink.Bind<&IAppWebCtrlJSHost::GetNameOfID>(this, &Self::GetNameOfID);
  m_destroySink.Bind<&IYKElementDestroyListener::OnYKElementDestroy>(this, &Self::OnElementDestroy);
}

HRESULT CAppWebCtrlJSEventHelper::Add(IYKWebElement* element, const Function& function) {
  if (!element || function.name.IsEmpty()) return E_FAIL;
  if (!m_functions.contains(element)) {
    element->AttachScriptHost(m_scriptSink);
    element->AddDestroyListener(m_destroySink);
  }
  m_functions[element].push_back(function);
  const LPCWSTR name = function.name;
  element->PublishFunctions(&name, 1);
  return S_OK;
}

std::optional<DWORD> CAppWebCtrlJSEventHelper::IndexOf(IYKElement* element,
                                                       const CZQStringW& name) const {
  if (!m_functions.contains(element)) return std::nullopt;
  const auto& functions = m_functions.at(element);
  for (DWORD index = 0; index < functions.size(); ++index) {
    if (functions[index].name.CompareNoCase(name) == 0) return index;
  }
  return std::nullopt;
}

HRESULT CAppWebCtrlJSEventHelper::JSInvoke(IYKElement* element, LPCWSTR name, DISPPARAMS* params,
                                           VARIANT* result) {
  const auto index = IndexOf(element, name);
  if (!index) return E_FAIL;
  // A copy, because the handler may destroy the element.
  const auto handler = m_functions[element][*index].handler;
  return handler(element, params, result);
}

HRESULT CAppWebCtrlJSEventHelper::GetIDOfName(IYKElement* element, DWORD baseId, LPCWSTR name,
                                              DWORD* id) const {
  const auto index = IndexOf(element, name);
  if (!index || !id) return E_FAIL;
  *id = baseId + *index;
  return S_OK;
}

HRESULT CAppWebCtrlJSEventHelper::GetNameOfID(IYKElement* element, DWORD baseId, DWORD id,
                                              BSTR* name) const {
  const auto entry = m_functions.find(element);
  const DWORD index = id - baseId;
  if (!name || entry == m_functions.end() || index >= entry->second.size()) return E_FAIL;
  *name = entry->second[index].name.AllocSysString();
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT CAppWebCtrlJSEventHelper::OnElementDestroy(IYKElement* element) {
  if (!element) return E_FAIL;
  m_functions.erase(element);
  element->RemoveDestroyListener(m_destroySink);
  return S_OK;
}
