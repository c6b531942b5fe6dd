// Calls between a web page and its bridge. Whatever a page passes is outside input.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "clouddrive/shared/trusted_origins.h"
#include "frame/hostsdk/sink.h"
#include "host/web_control.h"

struct CWebJSHostSink : Sink<IWebJSHost> {
  SINK_EVENT(JSInvoke, 3);
};

class Variant : public VARIANT {
 public:
  Variant() { VariantInit(this); }
  Variant(Variant&& other) noexcept : VARIANT(other) { VariantInit(&other); }
  ~Variant() { VariantClear(this); }
};

// Empty for a value that is no string, and for one with a NUL in it: read up to the NUL, it would
// say something else than the page did.
CZQStringW TextOf(const VARIANT& value);
// The page's sizes are texts. One that is no size reads as 0.
uint64_t SizeFromText(std::wstring_view text);

// One call from a page: its arguments, in the order in which the page wrote them, and its result.
class PageCall {
 public:
  enum class Order { FirstArgumentFirst, LastArgumentFirst };

  PageCall(const DISPPARAMS* arguments, VARIANT* result, Order order);

  UINT Count() const { return m_count; }
  // VT_EMPTY for an argument that is not there.
  const VARIANT& At(UINT index) const;
  CZQStringW Text(UINT index) const { return TextOf(At(index)); }
  bool IsTrue(UINT index) const { return At(index).vt == VT_BOOL && At(index).boolVal; }
  // Nothing unless it is a 32-bit or 64-bit integer. A 32-bit one is read as signed.
  std::optional<int64_t> Number(UINT index) const;

  // Each sets the result, if the page wants one, and returns `hr`.
  HRESULT Answer(bool value, HRESULT hr = S_OK) const;
  HRESULT AnswerText(const CZQStringW& value, HRESULT hr = S_OK) const;
  HRESULT AnswerInt(int32_t value, HRESULT hr = S_OK) const;
  HRESULT AnswerCode(uint32_t value, HRESULT hr = S_OK) const;

 private:
  VARIANT* Result(VARTYPE type) const;

  const VARIANT* const m_arguments;
  const UINT m_count;
  VARIANT* const m_result;
  const Order m_order;
};

// The row of a table whose `name` is that one, in any case; null when there is none.
template <class Row, size_t Size>
const Row* FindPageFunction(const Row (&table)[Size], const CZQStringW& name) {
  const Row* row =
      std::ranges::find_if(table, [&](const Row& r) { return name.CompareNoCase(r.name) == 0; });
  return row == std::end(table) ? nullptr : row;
}

// Lets the page call the table's functions on `host`.
template <class Row, size_t Size>
void OfferPageFunctions(IYKWebControl* web, const Row (&table)[Size], IWebJSHost* host) {
  LPCWSTR names[Size] = {};
  std::ranges::transform(table, names, &Row::name);
  web->RegisterJSFunctions(names, Size, TRUE);
  web->SetJSHost(host);
}

// Calls one of the page's script functions, with BSTR arguments, while the control shows a page
// of the origins in the host's setting `originsKey`: it may have been led to another site, which
// must hear nothing of the plug-in. False for such a page, when the call fails, or without a web
// control.
bool CallPage(IYKWebControl* web, LPCWSTR originsKey, LPCWSTR function,
              const std::vector<CZQStringW>& arguments = {}, VARIANT* result = nullptr);

// The owner for dialogs; null without a web control.
HWND WindowOf(IYKWebControl* web);

// The MB_ICON* for a page's box type: 1 information, 2 warning, 3 error.
UINT IconOfPageBox(int64_t type);

// A new GUID, with braces.
CZQStringW MakeGuidString();
