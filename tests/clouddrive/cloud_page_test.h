// The fixture of the cloud drive's tests: the plug-in, with the cloud page open.
#pragma once

#include "devhost/app/cloud_page.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/reports.h"
#include "tests/support/host_test.h"

using Texts = std::vector<CZQStringW>;
using Values = std::vector<Json::Value>;
using testing::_;
using testing::SizeIs;
using testing::UnorderedElementsAre;

#define EXPECT_ANSWER(call, expectedHr, expectedValue)   \
  do {                                                   \
    const InvokeResult answer = (call);                  \
    EXPECT_HR(answer.hr, expectedHr);                    \
    EXPECT_EQ(answer.value, Json::Value(expectedValue)); \
  } while (false)

class CloudPageTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    m_page = &OpenCloudPage();
  }
  void TearDown() override {
    m_page.Reset();
    PluginTest::TearDown();
  }

  InvokeResult Invoke(const CZQStringW& function, const Values& arguments = {}) {
    return m_page->Invoke(function, arguments);
  }

  // The arguments of each call of one of the page's functions.
  std::vector<Texts> Told(LPCWSTR function) const {
    std::vector<Texts> told;
    for (const ScriptCall& call : m_page->CallsOf(function)) told.push_back(call.arguments);
    return told;
  }

  static bool Await(const std::function<bool()>& done) {
    const auto realTime = The<Loop>().BeginBackgroundWork();
    return The<Loop>().RunUntil(done);
  }
  bool AwaitTold(LPCWSTR function, size_t times = 1) const {
    return Await([&] { return Told(function).size() >= times; });
  }

  static bool CloseWindow() { return Desktop::RequestClose(CloudPage()->Root()); }

  static Texts BoxTexts() {
    Texts texts;
    for (const Box& box : The<Dialogs>().boxes) texts.push_back(box.text);
    return texts;
  }

  CComPtr<WebControl> m_page;  // Outlasts its window.
};
