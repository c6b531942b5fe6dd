/*
 * Checks the order in which PageCaller passes calls and queued events to a page whose script is
 * played by a lambda. A test can plant work that runs inside the next call, which is how nested
 * calls arise. Send queues or delivers an event, Notify makes a direct call, and both end up in
 * the page's call list. Seen empties that list into one string, so an expected value such as
 * "123a" shows order, repeats and gaps together.
 */
#include "clouddrive/window/page_caller.h"

#include "devhost/libs/log.h"
#include "devhost/ui/web_control.h"
#include "tests/support/hostsdk_test.h"

namespace {

class PageCalls : public HostSdkTest {
 protected:
  void SetUp() override {
    HostSdkTest::SetUp();
    m_page = Make<WebControl>(L"web");
    m_page->SetProperty("texts", L"counted");
    m_page->GoTo(L"https://cloud.example/");
    m_caller.emplace().SetWebControl(m_page);
    PageAnswers(1);
  }
  void TearDown() override {
    m_caller.reset();
    m_page.Reset();
    HostSdkTest::TearDown();
  }

  // `inside` runs once, during the next call.
  void PageAnswers(const std::optional<Json::Value>& answer, std::function<void()> inside = {}) {
    m_inside = std::move(inside);
    m_page->script = [this, answer](const ScriptCall&) {
      // The exchange empties m_inside before the work runs, so calls made by the work find nothing
      // planted and the nesting ends there.
      if (const auto work = std::exchange(m_inside, {})) work();
      return answer;
    };
  }

  void Send(LPCWSTR json) { m_caller->CallJavaScript(VrxEvent::UploadProgress, json); }
  HRESULT Notify(LPCWSTR text) { return m_caller->CallAndFlush(L"Notify", {text}); }

  // What the page has been given since the last look.
  CZQStringW Seen() {
    CZQStringW seen;
    for (const ScriptCall& call : std::exchange(m_page->calls, {})) seen += call.arguments.at(0);
    return seen;
  }

  CComPtr<WebControl> m_page;
  std::optional<PageCaller> m_caller;
  std::function<void()> m_inside;
};

TEST_F(PageCalls, AnEventWaitsForTheCallInFlightAndItsInnerCalls) {
  PageAnswers(1, [this] {
    Send(L"a");
    Notify(L"2");
    Send(L"b");
    Notify(L"3");
  });
  Notify(L"1");
  // Nested notifications go straight through while a and b wait. The end of the outer call lets
  // out one event, and b needs the next CallOldestEvent.
  EXPECT_EQ(Seen(), L"123a");
  m_caller->CallOldestEvent();
  EXPECT_EQ(Seen(), L"b");
}

TEST_F(PageCalls, AWaitingEventIsDeliveredOnceWhenThePageCallsBack) {
  PageAnswers(0);
  Send(L"a");
  Send(L"b");
  Seen();
  PageAnswers(1, [this] { Notify(L"1"); });
  for (int tick = 0; tick < 3; ++tick) m_caller->CallOldestEvent();
  EXPECT_EQ(Seen(), L"a1b");
}

TEST_F(PageCalls, AFailedCallHoldsNoEventUp) {
  PageAnswers(std::nullopt);
  EXPECT_HR(Notify(L"1"), E_FAIL);
  PageAnswers(1);
  Send(L"a");
  EXPECT_EQ(Seen(), L"1a");
}

TEST_F(PageCalls, AnEventIsOfferedAgainUntilThePageTakesIt) {
  // The last value has 32 zero low bits, so cutting it down to an int would turn a yes into a
  // refusal.
  for (const Json::Value& taken : std::vector<Json::Value>{1, 1.0, true, int64_t{1} << 32}) {
    for (const auto& refusal : std::vector<std::optional<Json::Value>>{0, Json::Value(), {}}) {
      PageAnswers(refusal);
      Send(L"a");
      PageAnswers(taken);
      m_caller->CallOldestEvent();
      m_caller->CallOldestEvent();
      EXPECT_EQ(Seen(), L"aa") << taken;
    }
  }
}

TEST_F(PageCalls, APageOfAnotherOriginGetsNoCallAndItsEventsWait) {
  // This host begins with the whole text of the permitted origin, so a bare prefix comparison
  // would let it through.
  m_page->GoTo(L"https://cloud.example.evil.example/");
  EXPECT_HR(Notify(L"1"), E_FAIL);
  Send(L"a");
  m_caller->CallOldestEvent();
  EXPECT_EQ(Seen(), L"");
  m_page->GoTo(L"https://cloud.example/");
  m_caller->CallOldestEvent();
  EXPECT_EQ(Seen(), L"a");
}

TEST_F(PageCalls, ALegacyEventReachesItsOwnFunctionAndItsKeyNotTheLog) {
  The<devhost::Log>().AddSecret(L"f00dfeed");
  m_caller->CallJavaScript(VrxEvent::LegacyResult, LR"({"SvrKey":"f00dfeed"})");
  EXPECT_EQ(m_page->calls.at(0).function, L"OnAsyncSelectFolderEvent");
  EXPECT_EQ(Seen(), LR"({"SvrKey":"f00dfeed"})");
}

}  // namespace
