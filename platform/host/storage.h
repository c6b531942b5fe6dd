// The host's storage: bags that last between runs, for each user.
#pragma once

#include "host/data.h"

struct IZQStorageItem : IUnknown {
  RESERVED_SLOTS(3, 5);
  // The bag under the item's key of that index; an empty bag when there is none.
  STDMETHOD(ReadAt)(UINT index, IZQData** data) PURE;
  STDMETHOD(Read)(LPCWSTR key, IZQData** data) PURE;
  RESERVED_SLOTS(10, 1);
  STDMETHOD(Write)(LPCWSTR key, IZQData* data) PURE;
  RESERVED_SLOTS(12, 6);
  STDMETHOD(Commit)(DWORD flags) PURE;
};
DECLARE_IID(IZQStorageItem, "D17B40E9-58A3-4C26-8E0F-3A96C5B2F718");

struct IZQStorage : IUnknown {
  RESERVED_SLOTS(3, 1);
  STDMETHOD(OpenItem)(LPCWSTR category, LPCWSTR name, IZQStorageItem** item) PURE;
};
DECLARE_IID(IZQStorage, "253DF367-686F-4E92-845D-407C1FD70689");
