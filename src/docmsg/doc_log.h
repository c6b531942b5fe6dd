// The log lines of the document messages, which all begin with the name of their function.
#pragma once

#include "frame/hostsdk/log.h"

inline constexpr wchar_t kDocLogTag[] = L"FileTransDocs";

// Logs why a step gives up.
template <class... Args>
HRESULT LogFailure(FormatFor<Args...> format, const Args&... args) {
  LogInfo(kDocLogTag, format, args...);
  return E_FAIL;
}
