// What every header of the host needs: the export marker and the padding of interfaces.
#pragma once

#include <oaidl.h>

#include <cstdint>

#include "atl/guid.h"

#ifdef BUILDING_HOST_LIBRARIES
#define HOST_API __declspec(dllexport)
#else
#define HOST_API
#endif

// For records that the host shares with us: their size in the 32-bit build is its contract.
#define ASSERT_32_BIT_SIZE(Record, size) \
  static_assert(sizeof(void*) != 4 || sizeof(Record) == (size))

// Fills `count` slots of an interface that the plug-in has no use for, from position `first` on.
// Positions count from QueryInterface, which is 0. A run above 32 slots takes several lines.
#define RESERVED_SLOTS(first, count) SLOT_RUN(RESERVED_SLOT, _, first, count) static_assert(true)

template <int Position>
struct ReservedSlot;

#define RESERVED_SLOT(_, n) \
  STDMETHOD(Reserved)(ReservedSlot<n>*) { return E_NOTIMPL; }

// Expands Slot(argument, n) for each position n of a run; how classes that implement an interface
// fill its reserved slots in their own way.
#define SLOT_RUN(Slot, argument, first, count) SLOT_RUN_##count(Slot, argument, first)

// clang-format off
#define SLOT_RUN_1(S, a, n) S(a, n)
#define SLOT_RUN_2(S, a, n) SLOT_RUN_1(S, a, n) S(a, (n) + 1)
#define SLOT_RUN_3(S, a, n) SLOT_RUN_2(S, a, n) S(a, (n) + 2)
#define SLOT_RUN_4(S, a, n) SLOT_RUN_3(S, a, n) S(a, (n) + 3)
#define SLOT_RUN_5(S, a, n) SLOT_RUN_4(S, a, n) S(a, (n) + 4)
#define SLOT_RUN_6(S, a, n) SLOT_RUN_5(S, a, n) S(a, (n) + 5)
#define SLOT_RUN_7(S, a, n) SLOT_RUN_6(S, a, n) S(a, (n) + 6)
#define SLOT_RUN_8(S, a, n) SLOT_RUN_7(S, a, n) S(a, (n) + 7)
#define SLOT_RUN_9(S, a, n) SLOT_RUN_8(S, a, n) S(a, (n) + 8)
#define SLOT_RUN_10(S, a, n) SLOT_RUN_9(S, a, n) S(a, (n) + 9)
#define SLOT_RUN_11(S, a, n) SLOT_RUN_10(S, a, n) S(a, (n) + 10)
#define SLOT_RUN_12(S, a, n) SLOT_RUN_11(S, a, n) S(a, (n) + 11)
#define SLOT_RUN_13(S, a, n) SLOT_RUN_12(S, a, n) S(a, (n) + 12)
#define SLOT_RUN_14(S, a, n) SLOT_RUN_13(S, a, n) S(a, (n) + 13)
#define SLOT_RUN_15(S, a, n) SLOT_RUN_14(S, a, n) S(a, (n) + 14)
#define SLOT_RUN_16(S, a, n) SLOT_RUN_15(S, a, n) S(a, (n) + 15)
#define SLOT_RUN_17(S, a, n) SLOT_RUN_16(S, a, n) S(a, (n) + 16)
#define SLOT_RUN_18(S, a, n) SLOT_RUN_17(S, a, n) S(a, (n) + 17)
#define SLOT_RUN_19(S, a, n) SLOT_RUN_18(S, a, n) S(a, (n) + 18)
#define SLOT_RUN_20(S, a, n) SLOT_RUN_19(S, a, n) S(a, (n) + 19)
#define SLOT_RUN_21(S, a, n) SLOT_RUN_20(S, a, n) S(a, (n) + 20)
#define SLOT_RUN_22(S, a, n) SLOT_RUN_21(S, a, n) S(a, (n) + 21)
#define SLOT_RUN_23(S, a, n) SLOT_RUN_22(S, a, n) S(a, (n) + 22)
#define SLOT_RUN_24(S, a, n) SLOT_RUN_23(S, a, n) S(a, (n) + 23)
#define SLOT_RUN_25(S, a, n) SLOT_RUN_24(S, a, n) S(a, (n) + 24)
#define SLOT_RUN_26(S, a, n) SLOT_RUN_25(S, a, n) S(a, (n) + 25)
#define SLOT_RUN_27(S, a, n) SLOT_RUN_26(S, a, n) S(a, (n) + 26)
#define SLOT_RUN_28(S, a, n) SLOT_RUN_27(S, a, n) S(a, (n) + 27)
#define SLOT_RUN_29(S, a, n) SLOT_RUN_28(S, a, n) S(a, (n) + 28)
#define SLOT_RUN_30(S, a, n) SLOT_RUN_29(S, a, n) S(a, (n) + 29)
#define SLOT_RUN_31(S, a, n) SLOT_RUN_30(S, a, n) S(a, (n) + 30)
#define SLOT_RUN_32(S, a, n) SLOT_RUN_31(S, a, n) S(a, (n) + 31)
// clang-format on
