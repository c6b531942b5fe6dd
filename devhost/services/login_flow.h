// Tells the extensions of the end of the login, when told to, and of the exit.
#pragma once

#include "devhost/core.h"
#include "host/login_flow.h"

namespace devhost {

class LoginFlow : public Service<> {
 public:
  static void FinishLogin() { The<Core>().Notify(&IZQPostLoginFlowExt::OnFinalLoginOK); }
  // A test that calls it twice stands for a host that tells of its exit twice.
  static void BeginExit() {
    The<LoginFlow>().m_exitTold = true;
    The<Core>().Notify(&IWBExitFlowExt::OnExitBeforeHideUI);
  }

  // A host tells of its exit once, so a plug-in that goes on after it is seen to.
  void Stop() override {
    if (!m_exitTold) BeginExit();
  }

 private:
  bool m_exitTold = false;
};

}  // namespace devhost
