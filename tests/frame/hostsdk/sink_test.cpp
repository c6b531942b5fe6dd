// Sinks, posted tasks and timers: the ways in which the host calls back.
#include "devhost/app/client.h"
#include "devhost/libs/log.h"
#include "devhost/services/chats.h"
#include "devhost/services/groups.h"
#include "devhost/services/reports.h"
#include "frame/hostsdk/chat_frame_sink.h"
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/posted_task.h"
#include "frame/hostsdk/sinks.h"
#include "frame/hostsdk/timer.h"
#include "tests/support/hostsdk_test.h"

namespace {

using Calls = std::vector<std::string>;
using testing::SizeIs;

struct Owner : CComObjectRoot, IUnknown {
  COM_MAP(IUnknown);

  explicit Owner(Calls& log) : calls(log) {}
  ~Owner() override { calls.emplace_back("gone"); }

  void Note(const std::string& text) { calls.push_back(text); }
  void OnTick() { Note("tick"); }
  HRESULT OnReply(IZQData* reply) { return Bag(reply).GetInt("result"); }
  void Throw() { throw std::bad_alloc(); }
  void DropSelf() {
    self.Reset();
    Note("still here");
  }

  Calls& calls;
  CComPtr<Owner> self;
  SinkPtr<CZQNetSendSink> sink;
  SinkPtr<CWBChatFrameExt> chatSink;
  Timer timer{800, this, &Owner::OnTick};
  Drusk::ScopedRunnableMethodFactory<Owner> tasks{this};
};

class CallbackTest : public HostSdkTest {
 protected:
  Calls m_calls;
};

TEST_F(CallbackTest, ASinkAnswersByItsStateOfLife) {
  auto owner = Make<Owner>(m_calls);
  const CComPtr<IZQNetSendSink> sink = owner->sink.Get();
  const Bag reply = Bag::Create().Set("result", E_ABORT);
  EXPECT_HR(sink->OnRecvReply(reply, nullptr), E_NOTIMPL);

  owner->sink.Bind<&IZQNetSendSink::OnRecvReply>(owner.Get(), &Owner::Throw);
  EXPECT_HR(sink->OnRecvReply(reply, nullptr), E_OUTOFMEMORY);
  owner->sink.Bind<&IZQNetSendSink::OnRecvReply>(owner.Get(), &Owner::OnReply);
  EXPECT_HR(sink->OnRecvReply(reply, nullptr), E_ABORT);
  EXPECT_HR(sink->OnTimeOut(nullptr), E_NOTIMPL);

  owner->sink.Clear();
  EXPECT_HR(sink->OnRecvReply(reply, nullptr), E_NOTIMPL);
  owner.Reset();
  EXPECT_HR(sink->OnRecvReply(reply, nullptr), E_UNEXPECTED);
  EXPECT_EQ(ATL::ModuleLock::Count(), 0);
}

// Its destructor body makes a call that reaches back into its own sink, as a host call can.
struct SelfCallingOwner : Owner {
  SelfCallingOwner(Calls& log, HRESULT& result) : Owner(log), answer(result) {}
  ~SelfCallingOwner() override { answer = sink.Get()->OnTimeOut(nullptr); }

  HRESULT& answer;
};

TEST_F(CallbackTest, AnOwnerThatHasBegunToEndHandlesNothing) {
  HRESULT answer = S_OK;
  auto owner = Make<SelfCallingOwner>(m_calls, answer);
  owner->sink.Bind<&IZQNetSendSink::OnTimeOut>(owner.Get(), &Owner::OnTick);
  EXPECT_HR(owner->sink.Get()->OnTimeOut(nullptr), S_OK);

  owner.Reset();
  EXPECT_HR(answer, E_NOTIMPL);
  EXPECT_THAT(m_calls, ElementsAre("tick", "gone"));
}

TEST_F(CallbackTest, AnOwnerOutlivesTheHandlerThatDropsItsLastReference) {
  Owner* owner = Make<Owner>(m_calls).Detach();
  owner->self = CComPtr<Owner>::Adopt(owner);
  owner->sink.Bind<&IZQNetSendSink::OnTimeOut>(owner, &Owner::DropSelf);
  owner->sink.Register();

  FanOut(L"OnTimeOut(pData)", &IZQNetSendSink::OnTimeOut, nullptr);

  EXPECT_THAT(m_calls, ElementsAre("still here", "gone"));
  EXPECT_THAT(CollectExtensions<IZQNetSendSink>(nullptr), IsEmpty());
}

// A box may keep an owner alive past the host's release of the plug-in, which its destructor
// would be too late for.
TEST_F(CallbackTest, WhatIsRegisteredGoesBackBeforeTheHostIsForgotten) {
  auto owner = Make<Owner>(m_calls);
  owner->sink.Register();
  owner->chatSink.Register();
  ASSERT_THAT(The<Core>().Extensions<IZQNetSendSink>(), SizeIs(1));
  SetPluginHost(nullptr);
  EXPECT_EQ(The<Core>().ForgetPluginSinks(), 0u);
  owner.Reset();
  SetPluginHost(&The<Core>());
}

// However late the plug-in comes to unregister, the host has let it go by then.
TEST(DevelopmentHostTest, ReportsWhatIsStillRegisteredWhenItLetsThePlugInGo) {
  const TempFolder home;
  Host host({.home = home.Path(), .manualClock = true});
  SetPluginHost(&The<Core>());
  Calls calls;
  auto owner = Make<Owner>(calls);
  owner->sink.Register();
  host.Quit();
  owner.Reset();
  EXPECT_THAT(QuitAndInspect(host), ElementsAre(L"1 sinks still registered"));
  SetPluginHost(nullptr);
}

TEST_F(CallbackTest, TasksHoldTheirOwnerAndRunInTimeUnlessRevoked) {
  auto owner = Make<Owner>(m_calls);
  owner->tasks.Post(&Owner::Note, std::string("revoked"));
  owner->tasks.RevokeAll();
  owner->tasks.PostDelayed(5000, &Owner::Note, std::string("late"));
  owner->tasks.Post(&Owner::Note, std::string("soon"));
  owner.Reset();
  EXPECT_THAT(m_calls, IsEmpty());

  The<Loop>().Advance(4999);
  EXPECT_THAT(m_calls, ElementsAre("soon"));
  The<Loop>().Advance(1);
  EXPECT_THAT(m_calls, ElementsAre("soon", "late", "gone"));
}

TEST_F(CallbackTest, WithoutALoopATaskRunsAtOnceUnlessRevoked) {
  The<Loop>().SetAvailable(false);
  auto owner = Make<Owner>(m_calls);
  owner->tasks.PostDelayed(5000, &Owner::Note, std::string("now"));
  EXPECT_THAT(m_calls, ElementsAre("now"));

  owner->tasks.RevokeAll();
  owner->tasks.Post(&Owner::Note, std::string("revoked"));
  owner.Reset();
  EXPECT_THAT(m_calls, ElementsAre("now", "gone"));

  Owner* held = Make<Owner>(m_calls).Detach();
  held->self = CComPtr<Owner>::Adopt(held);
  held->tasks.Post(&Owner::DropSelf);
  EXPECT_THAT(m_calls, ElementsAre("now", "gone", "still here", "gone"));
}

TEST_F(CallbackTest, WorkOnTheLogicThreadComesBackOnlyToALivingOwner) {
  for (const bool survives : {true, false}) {
    auto owner = Make<Owner>(m_calls);
    PostToLogicLoop([weak = owner->tasks.GetOwnerWeakRef(), main = GetCurrentThreadId()] {
      PostToMainLoop([weak, elsewhere = GetCurrentThreadId() != main] {
        if (Owner* alive = weak.Get()) alive->Note(elsewhere ? "back" : "never left");
      });
    });
    if (!survives) owner.Reset();
    The<Loop>().RunUntilIdle();
  }
  EXPECT_THAT(m_calls, ElementsAre("back", "gone", "gone"));
}

TEST_F(CallbackTest, ATimerRestartsWhenSetAndEndsWithItsOwner) {
  auto owner = Make<Owner>(m_calls);
  owner->timer.SetInterval(100);
  The<Loop>().Advance(250);
  owner->timer.SetTimeout(100);
  The<Loop>().Advance(99);
  EXPECT_EQ(m_calls.size(), 2u);
  The<Loop>().Advance(1000);
  EXPECT_EQ(m_calls.size(), 3u);
  owner->timer.SetInterval(100);  // The fixture finds it if it stays.
}

TEST_F(CallbackTest, AChatEventPassesOnlyWhenItsUinFitsItsChatType) {
  constexpr DWORD kDiscussion = 77;
  constexpr DWORD kUnknown = 78;
  The<Groups>().discussions.insert(kDiscussion);
  const auto owner = Make<Owner>(m_calls);
  owner->chatSink.Bind<&IWBChatFrameExt::OnEvent>(owner.Get(), &Owner::OnTick);
  const struct {
    DWORD uin;
    ChatType type;
    bool passes;
  } cases[] = {
      {kGroupUin, ChatType::Group, true},
      {kGroupUin, ChatType::Discuss, false},
      {kDiscussion, ChatType::Discuss, true},
      {kDiscussion, ChatType::Group, false},
      {kBob, ChatType::Buddy, true},
      {kBob, ChatType::Group, false},
      {kUnknown, ChatType::Group, true},
      {kBob, ChatType::None, false},
      {0, ChatType::None, true},
  };
  for (const auto& [uin, type, passes] : cases) {
    const Bag data = Bag::Create().Set("nChatType", type);
    const size_t reportsBefore = The<Reports>().Count(0x8003D80);
    EXPECT_HR(owner->chatSink.Get()->OnEvent(uin, ChatEvent::Closing, data),
              passes ? S_OK : E_INVALIDARG)
        << uin;
    EXPECT_EQ(The<Reports>().Count(0x8003D80) - reportsBefore, passes ? 0u : 1u);
    EXPECT_EQ(data.GetEnum<ChatType>("nChatFrameType"), type);
  }
  EXPECT_TRUE(The<Log>().Contains(L"uin:10002与类型:CF_GroupChatType"));
}

}  // namespace
