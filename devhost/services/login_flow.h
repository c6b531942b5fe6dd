// Tells the extensions of the end of the login, when told to, and of the exit.
#pragma once

#include "devhost/core.h"
#include "host/login_flow.h"

namespace devhost {

class LoginFlow : public Service<> {
 public:
  static void FinishLogin() { The<Core>().Notify(&IZQPostLoginFlowExt::OnFinalLoginOK); }
  static void BeginExit() { The<Core>().Notify(&IWBExitFlowExt::OnExitBeforeHideUI); }

  void Stop() override { BeginExit(); }
};

}  // namespace devhost
