#include "clouddrive/shared/page_call.h"

CZQStringW TextOf(const VARIANT& value) {
  if (value.vt != VT_BSTR || !value.bstrVal) return {};
  const std::wstring_view text(value.bstrVal, SysStringLen(value.bstrVal));
  return text.find(L'\0') == text.npos ? CZQStringW(text) : CZQStringW();
}

uint64_t SizeFromText(std::wstring_view text) {
  int64_t size = 0;
  Util::Convert::StringToInt64(text, size);
  return std::max<int64_t>(size, 0);
}

PageCall::PageCall(const DISPPARAMS* arguments, VARIANT* result, Order order)
    : m_arguments(arguments ? arguments->rgvarg : nullptr),
      m_count(m_arguments ? arguments->cArgs : 0),
      m_result(result),
      m_order(order) {}

const VARIANT& PageCall::At(UINT index) const {
  static constexpr VARIANT kAbsent = {};
  if (index >= m_count) return kAbsent;
  return m_arguments[m_order == Order::FirstArgumentFirst ? index : m_count - 1 - index];
}

std::optional<int64_t> PageCall::Number(UINT index) const {
  const VARIANT& value = At(index);
  if (value.vt == VT_I4 || value.vt == VT_UI4) return value.lVal;
  if (value.vt == VT_I8 || value.vt == VT_UI8) return value.llVal;
  return std::nullopt;
}

HRESULT PageCall::Answer(bool value, HRESULT hr) const {
  if (VARIANT* result = Result(VT_BOOL)) result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return hr;
}

HRESULT PageCall::AnswerText(const CZQStringW& value, HRESULT hr) const {
  if (VARIANT* result = Result(VT_BSTR)) result->bstrVal = value.AllocSysString();
  return hr;
}

HRESULT PageCall::AnswerInt(int32_t value, HRESULT hr) const {
  if (VARIANT* result = Result(VT_I4)) result->lVal = value;
  return hr;
}

HRESULT PageCall::AnswerCode(uint32_t value, HRESULT hr) const {
  if (VARIANT* result = Result(VT_UI4)) result->ulVal = value;
  return hr;
}

VARIANT* PageCall::Result(VARTYPE type) const {
  if (m_result) {
    VariantClear(m_result);
    m_result->vt = type;
  }
  return m_result;
}

bool CallPage(IYKWebControl* web, LPCWSTR originsKey, LPCWSTR function,
              const std::vector<CZQStringW>& arguments, VARIANT* result) {
  const CComPtr<IYKWebControl> held = web;  // The page may close its window.
  if (!ShowsTrustedPage(held, originsKey)) return false;
  // A BSTR serves either control: the cloud page's reads it by its count, the disk page's to its
  // end.
  const std::vector<CZQBSTR> bstrs(arguments.begin(), arguments.end());
  std::vector<LPCWSTR> texts(bstrs.size());
  std::ranges::transform(bstrs, texts.begin(), &CZQBSTR::Get);
  const auto count = static_cast<UINT>(texts.size());
  return SUCCEEDED(result ? held->CallJSFunctionRet(function, count, texts.data(), result)
                          : held->CallJSFunction(function, count, texts.data(), 0));
}

HWND WindowOf(IYKWebControl* web) {
  HWND window = nullptr;
  if (web) web->GetHWND(&window);
  return window;
}

UINT IconOfPageBox(int64_t type) {
  constexpr int64_t kWarning = 2;
  constexpr int64_t kError = 3;
  if (type == kWarning) return MB_ICONWARNING;
  return type == kError ? MB_ICONERROR : MB_ICONINFORMATION;
}

CZQStringW MakeGuidString() {
  GUID guid = {};
  CoCreateGuid(&guid);
  return ATL::GuidToText(guid);
}
