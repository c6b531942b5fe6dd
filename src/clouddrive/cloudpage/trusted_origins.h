// Which pages may call the cloud drive's bridge.
#pragma once

#include <string_view>

// Whether the address has the scheme, host and port of one of the origins in the host's setting
// "Domain_Cirrum_TrustedOrigins", a list with blanks between its entries.
bool IsTrustedPage(std::wstring_view address);
