// Passing on the framework positions that we never name. A custom control answers every position
// of the framework's interfaces by calling the same position of its inner element, and we don't
// know what the unnamed ones take. So each of them is a thunk that puts the inner element's
// interface in place of `this` and jumps to its slot: the arguments stay where the caller put
// them, and the inner element returns straight to the caller.
#pragma once

#include "host/ui.h"

// How a thunk finds the inner element: through QueryInterface, which is slot 0 of whichever
// interface it was called on.
struct IForwardingElement : IUnknown {
  STDMETHOD_(IYKElement*, ForwardingTarget)() PURE;  // Not AddRef'd.
};
DECLARE_IID(IForwardingElement, "6B0E3C51-2D7A-4F86-9E1B-8C45A7D2F903");

// The interfaces whose unnamed positions are passed on, as the thunks number them for the inner
// element's query.
#define FORWARDED_IYKElement 0
#define FORWARDED_IYKFrame 1
#define FORWARDED_IYKWin 2
#define FORWARDED_IYKEventSupporter 3

// Overrides every unnamed position of `Interface` in a class whose first base leads to it, so
// that `this` in a thunk is an interface pointer.
#define FORWARD_UNNAMED_SLOTS(Interface) \
  Interface##_UNNAMED_SLOTS(FORWARDED_RUN, FORWARDED_##Interface) static_assert(true)

#define FORWARDED_RUN(code, first, count) SLOT_RUN(FORWARDED_SLOT, code, first, count)

// The thunk hands the common stub the interface and the position in eax, which neither calling
// convention uses for arguments.
// clang-format off
#define FORWARDED_SLOT(code, n)                                                   \
  __attribute__((naked)) STDMETHODIMP Reserved(ReservedSlot<n>*) override {       \
    asm("mov $((" FORWARDED_TEXT(code) ") * 1024 + (" #n ")), %eax\n\t"          \
        "jmp forward_to_inner_element");                                          \
  }
// clang-format on
#define FORWARDED_TEXT(x) FORWARDED_TEXT_(x)
#define FORWARDED_TEXT_(x) #x
