// For testing the plug-in's own code linked into the test program, without the DLL.
#pragma once

#include "frame/hostsdk/host_access.h"
#include "tests/support/host_test.h"

class HostSdkTest : public HostTest {
 protected:
  // As the plug-in's entry is given the host, and forgets it.
  void OnLogIn() override { SetPluginHost(&The<Core>()); }
  void OnQuit() override { SetPluginHost(nullptr); }
  void TearDown() override {
    HostTest::TearDown();
    EXPECT_EQ(ATL::ModuleLock::Count(), 0) << "objects still alive";
  }
};
