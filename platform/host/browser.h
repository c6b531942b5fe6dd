// The host's own web browser.
#pragma once

#include "host/api.h"

namespace Util::URL {

HOST_API void OpenUrlInIM(LPCWSTR url, DWORD flags, LPCWSTR postData);

}  // namespace Util::URL
