// Everything that the development host offers beyond its libraries.
#pragma once

#include "devhost/host.h"

namespace devhost {

void AddStandardServices(Host& host);

}  // namespace devhost
