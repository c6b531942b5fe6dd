// Writing messages, and the routes on which the host hands data, such as a clicked link, around.
#pragma once

#include "host/data.h"

struct IZQMsgDataService : IUnknown {
  STDMETHOD(WriteMsg)(LPCWSTR sessionKind, IZQData* message, IZQData* behaviour, LPARAM) PURE;
  RESERVED_SLOTS(4, 1);
  // Passes a route on to the host's own handling.
  STDMETHOD(RouteData)(LPCWSTR route, IZQData* input, IZQData* output) PURE;
};
DECLARE_IID(IZQMsgDataService, "ABC5EE50-D991-4EE0-A96B-3512397EDBA1");

// Registered with the texts "route" and "level".
struct IZQDataRouteFilterExt : IUnknown {
  STDMETHOD(OnRouteData)(LPCWSTR route, IZQData* input, IZQData* output) PURE;
};
DECLARE_IID(IZQDataRouteFilterExt, "D5362940-C114-4911-8EDF-40884CB33B25");
