/*
 * Groups the digits before the point by threes: 1234567.5 becomes 1,234,567.5.
 */
#include "host/locale.h"

// This host's locale is English.
CZQStringW NLS::GetNumber(const CZQStringW& number) {
  constexpr size_t kGroup = 3;
  std::wstring text(number.View());
  for (size_t at = std::min(text.find(L'.'), text.size()); at > kGroup;) {
    text.insert(at -= kGroup, 1, L',');
  }
  return text;
}
