#pragma once

#include <cstdint>
#include <cstring>

// A virtual method's position in its interface. GCC stores its byte offset there, plus one.
template <class Method>
size_t SlotOf(Method method) {
  uintptr_t offset = 0;
  memcpy(&offset, &method, sizeof offset);
  return offset / sizeof(void*);
}
