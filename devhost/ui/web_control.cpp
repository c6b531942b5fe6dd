#include "devhost/ui/web_control.h"

#include <span>

#include "devhost/libs/faults.h"

namespace devhost {
namespace {

// The caller clears it.
VARIANT ToVariant(const Json::Value& value);

// An array has the properties "length", "0", "1" and so on; an object has its members, so that it
// may claim any length.
class ScriptObject : public CComObjectRoot, public IDispatchImpl<IDispatch> {
 public:
  COM_MAP(IDispatch);

  explicit ScriptObject(const Json::Value& value) {
    if (value.isArray()) {
      m_properties.emplace_back(L"length", value.size());
      for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        m_properties.emplace_back(std::to_wstring(i), value[i]);
      }
    } else {
      for (const std::string& name : value.getMemberNames()) {
        m_properties.emplace_back(Util::Convert::Utf8ToWS(name).View(), value[name]);
      }
    }
  }

  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
    const auto found = std::ranges::find(m_properties, std::wstring_view(*names),
                                         &std::pair<std::wstring, Json::Value>::first);
    if (found == m_properties.end()) return DISP_E_UNKNOWNNAME;
    return Give(id, static_cast<DISPID>(found - m_properties.begin()));
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    if (flags != DISPATCH_PROPERTYGET || id < 0 || id >= std::ssize(m_properties)) {
      return DISP_E_MEMBERNOTFOUND;
    }
    return Give(result, ToVariant(m_properties[id].second));
  }

 private:
  std::vector<std::pair<std::wstring, Json::Value>> m_properties;
};

// A number gets the narrowest type that holds it.
VARIANT ToVariant(const Json::Value& value) {
  VARIANT variant = {};
  const auto as = [&variant](VARTYPE type) -> VARIANT& {
    variant.vt = type;
    return variant;
  };
  if (value.isBool()) {
    as(VT_BOOL).boolVal = value.asBool() ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (value.isString()) {
    as(VT_BSTR).bstrVal = Util::Convert::Utf8ToWS(value.asString()).AllocSysString();
  } else if (value.isArray() || value.isObject()) {
    as(VT_DISPATCH).pdispVal = Make<ScriptObject>(value).Detach();
  } else if (value.isNumeric() && (value.type() == Json::realValue || !value.isInt64())) {
    as(VT_R8).dblVal = value.asDouble();
  } else if (value.isInt()) {
    as(VT_I4).lVal = value.asInt();
  } else if (value.isInt64()) {
    as(VT_I8).llVal = value.asInt64();
  }
  return variant;
}

Json::Value ToJson(const VARIANT& variant) {
  switch (variant.vt) {
    case VT_BOOL:
      return variant.boolVal != VARIANT_FALSE;
    case VT_I4:
      return Json::Int64{variant.lVal};
    case VT_UI4:
      return Json::Int64{variant.ulVal};
    case VT_I8:
      return Json::Int64{variant.llVal};
    case VT_BSTR:
      return Util::Convert::Utf8FromWS(CZQStringW(variant.bstrVal));
    default:
      return {};
  }
}

}  // namespace

WebControl* WebControl::In(const Element& window) {
  for (Element* element : window.Descendants()) {
    if (element->Kind() == L"web") return static_cast<WebControl*>(element);
  }
  return nullptr;
}

InvokeResult WebControl::Invoke(const CZQStringW& function,
                                const std::vector<Json::Value>& arguments) {
  const CComPtr<IWebJSHost> host = m_host;
  const auto isIt = [&](const CZQStringW& name) { return name.CompareNoCase(function) == 0; };
  if (!host || std::ranges::none_of(m_functions, isIt)) return {E_FAIL, {}};

  std::vector<VARIANT> variants(arguments.size());
  std::ranges::transform(arguments, variants.begin(), ToVariant);
  if (Property("arguments") == L"reversed") std::ranges::reverse(variants);
  DISPPARAMS parameters = {variants.data(), nullptr, static_cast<UINT>(variants.size()), 0};
  VARIANT value = {};
  const HRESULT hr = host->JSInvoke(function, &parameters, &value);

  InvokeResult result{hr, ToJson(value)};
  VariantClear(&value);
  for (VARIANT& variant : variants) VariantClear(&variant);
  return result;
}

std::vector<ScriptCall> WebControl::CallsOf(std::wstring_view function) const {
  std::vector<ScriptCall> found;
  std::ranges::copy_if(calls, std::back_inserter(found),
                       [&](const ScriptCall& call) { return call.function.View() == function; });
  return found;
}

STDMETHODIMP WebControl::RegisterJSFunctions(const LPCWSTR* names, UINT count, BOOL callable) {
  if (callable) m_functions.insert(m_functions.end(), names, names + count);
  return S_OK;
}

STDMETHODIMP WebControl::CallJSFunction(LPCWSTR function, UINT count, const LPCWSTR* texts, DWORD) {
  return CallJSFunctionRet(function, count, texts, nullptr);
}

STDMETHODIMP WebControl::CallJSFunctionRet(LPCWSTR function, UINT count, const LPCWSTR* texts,
                                           VARIANT* result) {
  if (Destroyed() || Fails("web.script")) return E_FAIL;
  const bool counted = Property("texts") == L"counted";
  ScriptCall call{function, {}};
  for (const LPCWSTR text : std::span(texts, count)) {
    call.arguments.push_back(counted ? FromBstr(text) : CZQStringW(text));
  }
  calls.push_back(call);
  const auto page = script;
  const auto value = page ? page(call) : Json::Value();
  if (value && result) *result = ToVariant(*value);
  return value ? S_OK : E_FAIL;
}

void WebControl::OnDestroy() {
  m_host.Reset();
  script = nullptr;
}

}  // namespace devhost
