// Lines for the host's log, from any thread. Never log a key, token, signature or cookie.
//
//   LogInfo(L"GroupShare", L"name[%s] size[%I64u]", m_strFileName, m_u64FileSize);
#pragma once

#include "host/format.h"
#include "host/log.h"

enum class LogLevel : int32_t { Info = 2, Error = 3, Timed = 4 };

// The module tag, which also takes down the caller's line.
struct LogTag {
  LogTag(LPCWSTR tag, DWORD callerLine = __builtin_LINE()) : name(tag), line(callerLine) {}

  LPCWSTR name;
  DWORD line;
};

void LogWrite(LogLevel level, LogTag tag, LPCWSTR format, ...);

template <class... Args>
void Log(LogLevel level, LogTag tag, FormatFor<Args...> format, const Args&... args) {
  LogWrite(level, tag, format.text, format_detail::Pass(args)...);
}

template <class... Args>
void LogInfo(LogTag tag, FormatFor<Args...> format, const Args&... args) {
  Log(LogLevel::Info, tag, format, args...);
}

template <class... Args>
void LogError(LogTag tag, FormatFor<Args...> format, const Args&... args) {
  Log(LogLevel::Error, tag, format, args...);
}
