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
#define RESERVED_SLOTS(first, count) RESERVED_SLOTS_##count(first) static_assert(true)

template <int Position>
struct ReservedSlot;

// clang-format off
#define RESERVED_SLOTS_1(n) STDMETHOD(Reserved)(ReservedSlot<n>*) { return E_NOTIMPL; }
#define RESERVED_SLOTS_2(n) RESERVED_SLOTS_1(n) RESERVED_SLOTS_1((n) + 1)
#define RESERVED_SLOTS_3(n) RESERVED_SLOTS_2(n) RESERVED_SLOTS_1((n) + 2)
#define RESERVED_SLOTS_4(n) RESERVED_SLOTS_3(n) RESERVED_SLOTS_1((n) + 3)
#define RESERVED_SLOTS_5(n) RESERVED_SLOTS_4(n) RESERVED_SLOTS_1((n) + 4)
#define RESERVED_SLOTS_6(n) RESERVED_SLOTS_5(n) RESERVED_SLOTS_1((n) + 5)
#define RESERVED_SLOTS_7(n) RESERVED_SLOTS_6(n) RESERVED_SLOTS_1((n) + 6)
#define RESERVED_SLOTS_8(n) RESERVED_SLOTS_7(n) RESERVED_SLOTS_1((n) + 7)
#define RESERVED_SLOTS_9(n) RESERVED_SLOTS_8(n) RESERVED_SLOTS_1((n) + 8)
#define RESERVED_SLOTS_10(n) RESERVED_SLOTS_9(n) RESERVED_SLOTS_1((n) + 9)
#define RESERVED_SLOTS_11(n) RESERVED_SLOTS_10(n) RESERVED_SLOTS_1((n) + 10)
#define RESERVED_SLOTS_12(n) RESERVED_SLOTS_11(n) RESERVED_SLOTS_1((n) + 11)
#define RESERVED_SLOTS_13(n) RESERVED_SLOTS_12(n) RESERVED_SLOTS_1((n) + 12)
#define RESERVED_SLOTS_14(n) RESERVED_SLOTS_13(n) RESERVED_SLOTS_1((n) + 13)
#define RESERVED_SLOTS_15(n) RESERVED_SLOTS_14(n) RESERVED_SLOTS_1((n) + 14)
#define RESERVED_SLOTS_16(n) RESERVED_SLOTS_15(n) RESERVED_SLOTS_1((n) + 15)
#define RESERVED_SLOTS_17(n) RESERVED_SLOTS_16(n) RESERVED_SLOTS_1((n) + 16)
#define RESERVED_SLOTS_18(n) RESERVED_SLOTS_17(n) RESERVED_SLOTS_1((n) + 17)
#define RESERVED_SLOTS_19(n) RESERVED_SLOTS_18(n) RESERVED_SLOTS_1((n) + 18)
#define RESERVED_SLOTS_20(n) RESERVED_SLOTS_19(n) RESERVED_SLOTS_1((n) + 19)
#define RESERVED_SLOTS_21(n) RESERVED_SLOTS_20(n) RESERVED_SLOTS_1((n) + 20)
#define RESERVED_SLOTS_22(n) RESERVED_SLOTS_21(n) RESERVED_SLOTS_1((n) + 21)
#define RESERVED_SLOTS_23(n) RESERVED_SLOTS_22(n) RESERVED_SLOTS_1((n) + 22)
#define RESERVED_SLOTS_24(n) RESERVED_SLOTS_23(n) RESERVED_SLOTS_1((n) + 23)
#define RESERVED_SLOTS_25(n) RESERVED_SLOTS_24(n) RESERVED_SLOTS_1((n) + 24)
#define RESERVED_SLOTS_26(n) RESERVED_SLOTS_25(n) RESERVED_SLOTS_1((n) + 25)
#define RESERVED_SLOTS_27(n) RESERVED_SLOTS_26(n) RESERVED_SLOTS_1((n) + 26)
#define RESERVED_SLOTS_28(n) RESERVED_SLOTS_27(n) RESERVED_SLOTS_1((n) + 27)
#define RESERVED_SLOTS_29(n) RESERVED_SLOTS_28(n) RESERVED_SLOTS_1((n) + 28)
#define RESERVED_SLOTS_30(n) RESERVED_SLOTS_29(n) RESERVED_SLOTS_1((n) + 29)
#define RESERVED_SLOTS_31(n) RESERVED_SLOTS_30(n) RESERVED_SLOTS_1((n) + 30)
#define RESERVED_SLOTS_32(n) RESERVED_SLOTS_31(n) RESERVED_SLOTS_1((n) + 31)
// clang-format on
