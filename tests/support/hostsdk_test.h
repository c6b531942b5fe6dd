// For testing the plug-in's own code linked into the test program, without the DLL.
#pragma once

#include "frame/hostsdk/host_access.h"
#include "tests/support/host_test.h"

class HostSdkTest : public HostTest {
 protected:
  void OnLogIn() override { SetPluginHost(&The<Core>()); }
  void TearDown() override {
    HostTest::TearDown();
    SetPluginHost(nullptr);
    EXPECT_EQ(ATL::ModuleLock::Count(), 0) << "objects still alive";
  }
};
