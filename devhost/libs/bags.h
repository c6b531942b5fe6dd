// The inside of the host's bags and arrays, for those who store, print or mutate them.
#pragma once

#include <map>
#include <variant>

#include "host/bag.h"

namespace devhost {

// Every integer is kept as 64 bits, sign-extended where it was signed.
using Value = std::variant<uint64_t, CZQStringW, GUID, Buffer, Bag, Array, CComPtr<IUnknown>>;
using Members = std::map<std::string, Value, std::less<>>;

HOST_API Members& MembersOf(IZQData* bag);
HOST_API std::vector<Value>& ElementsOf(IZQArray* array);

// How often a bag helper was handed a null bag since the last call. The real host's helpers read
// their bags without a test.
HOST_API size_t TakeNullBagCalls();

}  // namespace devhost
