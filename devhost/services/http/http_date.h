// The dates of HTTP headers.
#pragma once

#include <optional>

#include "host/strings.h"

namespace devhost {

// Seconds since 1601, of a date in any of the three forms that HTTP allows; nothing for anything
// else.
std::optional<int64_t> ParseHttpDate(const CZQStringW& text);

// Whether a Last-Modified date may stand for the bytes: only when it is at least a second before
// the Date of the answer that gave it, as the file could have changed again within its second.
bool IsStrongDate(const CZQStringW& lastModified, const CZQStringW& answered);

}  // namespace devhost
