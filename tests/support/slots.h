#pragma once

#include <cstdint>
#include <cstring>

#include "host/api.h"

// A virtual method's position in its interface. GCC stores its byte offset there, plus one.
template <class Method>
size_t SlotOf(Method method) {
  uintptr_t offset = 0;
  memcpy(&offset, &method, sizeof offset);
  return offset / sizeof(void*);
}

// Whether `Interface` itself leaves position n unnamed. A derived interface's own reserved slots
// hide its bases', so each interface of a chain is asked on its own.
template <class Interface, int n>
concept DeclaresUnnamedSlot = requires(Interface* object, ReservedSlot<n>* slot) {
  object->Reserved(slot);
};
