// The host's log.
#pragma once

#include <cstdarg>

#include "host/api.h"

struct tagLogObj {
  DWORD reserved0;
  int32_t level;
  DWORD line;
  DWORD reserved1;
  DWORD threadId;
  DWORD tickCount;
  DWORD reserved2;
  int64_t wallTime;
  int64_t counter;
  DWORD reserved3;
  LPCWSTR file;
  LPCWSTR func;
  DWORD reserved4;
};
ASSERT_32_BIT_SIZE(tagLogObj, 64);

// For any thread.
HOST_API void ZQLog_DoZQLogVW(const tagLogObj* record, LPCWSTR tag, LPCWSTR format, va_list args);
