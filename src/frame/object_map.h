// The classes that the host can create.
#pragma once

#include "atl/module.h"

std::span<const ATL::ObjectMapEntry> GetObjectMap();
