// The host component that may announce uploads in the plug-in's place. It only says that it does.
#pragma once

#include "devhost/host.h"
#include "host/bag.h"
#include "host/feeds.h"

namespace devhost {

class HOST_API Feeds : public Service<IZQFeedsService> {
 public:
  bool takesOver = false;
  std::vector<Bag> offered;

  STDMETHODIMP AnnounceFiles(DWORD, DWORD, IZQData* files, BOOL* handled) override {
    offered.emplace_back(files);
    return Give(handled, takesOver);
  }
};

}  // namespace devhost
