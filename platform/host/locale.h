// Numbers as the user's locale writes them.
#pragma once

#include "host/strings.h"

namespace NLS {

// Groups the digits of a decimal number; its decimals stay as many as they are.
HOST_API CZQStringW GetNumber(const CZQStringW& number);

}  // namespace NLS
