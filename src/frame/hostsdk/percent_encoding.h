// Text that goes into an address.
#pragma once

#include <string_view>

#include "host/strings.h"

// The text's UTF-8 bytes, each written as "%XX" unless it is a letter, a digit, one of "-._~" or
// one of `alsoPlain`. With nothing in `alsoPlain`, the result is one path segment or one query
// value, whatever the text holds.
CZQStringW PercentEncode(const CZQStringW& text, std::string_view alsoPlain = {});
