// The thumbnail service. Without pixels, a file's thumbnail is a copy of its first bytes.
#pragma once

#include "devhost/host.h"
#include "host/bag.h"
#include "host/thumbnails.h"

namespace devhost {

class HOST_API Thumbnails : public Service<IGroupThumbnailService> {
 public:
  static constexpr size_t kSize = 4096;

  // From the local file if there is one, else from the group's. It is kept under `key`.
  STDMETHODIMP GetThumbnail(ThumbnailKind kind, LPCWSTR file, LPCWSTR key, IZQData* request,
                            IFileThumbnailSink* sink, ThumbnailState* state, BSTR* path,
                            DWORD) override;
};

}  // namespace devhost
