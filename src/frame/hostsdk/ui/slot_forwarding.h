// Passing on the framework positions that we never name. A custom control answers every position
// of the framework's interfaces by calling the same position of its inner element, and we don't
// know what the unnamed ones take. So each of them is a thunk into one stub, which calls the same
// slot of the inner element with a copy of the caller's arguments, holding the control and the
// interface it calls for as long as the call lasts. Whatever the call does to the control, nothing
// it runs on goes away under it.
#pragma once

#include "host/ui.h"

// How the stub finds the inner element: through QueryInterface, which is slot 0 of whichever
// interface it was called on.
struct IForwardingElement : IUnknown {
  STDMETHOD_(IYKElement*, ForwardingTarget)() PURE;  // Not AddRef'd.
};
DECLARE_IID(IForwardingElement, "6B0E3C51-2D7A-4F86-9E1B-8C45A7D2F903");

// What a position is called on. The main interface's positions, up to a window's last, are the
// inner element's own: it is made as a base element or a standard window, whose main interface
// has them all. A side interface is queried from the inner element at each call.
#define FORWARDED_IYKElement 0
#define FORWARDED_IYKFrame 0
#define FORWARDED_IYKWin 0
#define FORWARDED_IYKEventSupporter 1

// Overrides every unnamed position of `Interface` in a class whose first base leads to it, so
// that `this` in a thunk is an interface pointer.
#define FORWARD_UNNAMED_SLOTS(Interface) \
  Interface##_UNNAMED_SLOTS(FORWARDED_RUN, FORWARDED_##Interface) static_assert(true)

#define FORWARDED_RUN(code, first, count) SLOT_RUN(FORWARDED_SLOT, code, first, count)

// The thunk hands the common stub what to call in eax, which neither calling convention uses for
// arguments: the interface's number times 1024 plus the position.
// clang-format off
#define FORWARDED_SLOT(code, n)                                                   \
  __attribute__((naked)) STDMETHODIMP Reserved(ReservedSlot<n>*) override {       \
    asm("mov $((" FORWARDED_TEXT(code) ") * 1024 + (" #n ")), %eax\n\t"          \
        "jmp forward_to_inner_element");                                          \
  }
// clang-format on
#define FORWARDED_TEXT(x) FORWARDED_TEXT_(x)
#define FORWARDED_TEXT_(x) #x
