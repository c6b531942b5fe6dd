// Where the object map's creators are instantiated. Creating a class instantiates all that its
// objects have, which for a control or a window is a forwarder at each position of the framework.
// So each feature's creators are instantiated in a unit of their own here, and the object map,
// which names them all, instantiates none.
#pragma once

#include "atl/module.h"

#define CREATOR(How, Class) HRESULT ATL::How<Class>(IUnknown*, REFIID, void**)
