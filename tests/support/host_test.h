// The fixtures. Each test gets a development host of its own, with a fresh home and a manual clock,
// and fails if it leaves an object, sink or timer behind, logs a secret or asks for a missing text.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devhost/app/files.h"
#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "devhost/libs/resources.h"
#include "devhost/plugin.h"

using namespace devhost;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

void PrintTo(const CZQStringW& text, std::ostream* out);

// A user's stored record of a group file: the local path, and the record's fields.
std::pair<CZQStringW, Bag> StoredGroupFileRecord(const CZQStringW& remotePath, DWORD user = kAlice);

#define EXPECT_HR(call, expected) EXPECT_EQ(HRESULT{call}, HRESULT{expected})

// The references on an object, as its last Release would count them.
inline ULONG HoldersOf(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// The host alone. A fixture's own COM references must be gone before TearDown.
class HostTest : public testing::Test {
 protected:
  void SetUp() override { LogIn(kAlice); }
  void TearDown() override { LogOut(); }

  // Quits the client and starts it again, on the same home.
  void Restart(DWORD user) {
    LogOut();
    LogIn(user);
  }

  // As the user quits the client. TearDown then looks at what is left.
  void Quit() {
    m_host->Quit();
    OnQuit();
  }

  // Runs in each new host, before the test does.
  virtual void OnLogIn() {}
  // Runs in each host once it has quit, where the plug-in's entry hears of its shutdown.
  virtual void OnQuit() {}

  // A path in the test's own folder, which holds nothing of the host's.
  std::filesystem::path Path(const std::filesystem::path& name = {}) const {
    return m_files.Path() / name;
  }

  // For SetUp and Restart; `home` and `user` are filled in.
  HostOptions m_options = {.home = {}, .manualClock = true};

 private:
  void LogIn(DWORD user);
  void LogOut();

  const TempFolder m_home;
  const TempFolder m_files;
  std::optional<Host> m_host;
};

// The host with Stashbay.dll loaded and started.
class PluginTest : public HostTest {
 protected:
  void OnLogIn() override { ASSERT_EQ(The<Plugin>().Start(), S_OK); }
};
