// Bags as bytes, for the storage and for encoded messages.
#pragma once

#include "host/bag.h"

namespace devhost {

// Members that are objects are left out.
HOST_API std::string EncodeBag(const Bag& bag);
// Null for bytes that EncodeBag did not make.
HOST_API Bag DecodeBag(std::string_view bytes);

}  // namespace devhost
