#include "frame/hostsdk/log.h"

#include <ctime>

void LogWrite(LogLevel level, LogTag tag, LPCWSTR format, ...) {
  tagLogObj record = {};
  record.level = static_cast<int32_t>(level);
  record.line = tag.line;
  record.threadId = GetCurrentThreadId();
  record.tickCount = GetTickCount();
  record.wallTime = _time64(nullptr);
  record.file = L"file";
  record.func = L"func";
  if (LARGE_INTEGER counter; level >= LogLevel::Timed && QueryPerformanceCounter(&counter)) {
    record.counter = counter.QuadPart;
  }

  va_list args;
  va_start(args, format);
  ZQLog_DoZQLogVW(&record, tag.name, format, args);
  va_end(args);
}
