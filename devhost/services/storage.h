// The user's storage: a file for each item, saved by rename.
#pragma once

#include "devhost/host.h"
#include "host/storage.h"

namespace devhost {

class HOST_API Storage : public Service<IZQStorage> {
 public:
  STDMETHODIMP OpenItem(LPCWSTR category, LPCWSTR name, IZQStorageItem** item) override;

 private:
  std::map<std::filesystem::path, CComPtr<IZQStorageItem>> m_items;
};

}  // namespace devhost
