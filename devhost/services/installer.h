// The one-click installer. It installs nothing: it keeps the requests, and ends one when told to.
#pragma once

#include "devhost/core.h"
#include "host/install.h"

namespace devhost {

class HOST_API Installer : public Service<IClickInstall> {
 public:
  static void Finish(LPCWSTR moduleName) {
    The<Core>().Notify(&IClickInstEvt::OnInstallFinish, moduleName);
  }
  static void Cancel(LPCWSTR moduleName) {
    The<Core>().Notify(&IClickInstEvt::OnInstallCancel, moduleName);
  }

  std::vector<Bag> requests;

  STDMETHODIMP Install(IZQData* request) override {
    requests.emplace_back(request);
    return S_OK;
  }
};

}  // namespace devhost
