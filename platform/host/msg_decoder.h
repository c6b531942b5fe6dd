// Turns an encoded protocol message into a bag keyed by the protocol's field names.
#pragma once

#include "host/data.h"

struct IZQMsgDecoder : IDispatch {
  RESERVED_SLOTS(7, 1);
  STDMETHOD(Decode)(LPCSTR messageName, IZQBuffer* encoded, IZQData** message) PURE;
};
DECLARE_IID(IZQMsgDecoder, "AF334000-533B-4DA6-98D7-AC356060B2CE");
