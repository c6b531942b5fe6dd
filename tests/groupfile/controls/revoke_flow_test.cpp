// The revoke flow by itself, with each answer of the host's in the test's hand.
#include "groupfile/controls/revoke_flow.h"

#include "devhost/libs/log.h"
#include "devhost/services/account.h"
#include "devhost/services/chats.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/groups.h"
#include "devhost/services/msg_packs.h"
#include "devhost/services/reports.h"
#include "devhost/services/revokes.h"
#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "tests/support/hostsdk_test.h"

namespace {

using RevokeMessage::Result;
using RevokeMessage::SessionType;
using Results = std::vector<std::optional<Result>>;

constexpr DWORD kAsked = 0x80091D9;
constexpr DWORD kConfirmed = 0x80091DA;
constexpr DWORD kDone = 0x80091DB;
constexpr DWORD kNewTime = 777;

struct Control : CComObjectRoot, IUnknown {
  COM_MAP(IUnknown);

  Control(const RevokeSubject& file, RevokeFlow::SuccessReport report)
      : subject(file), flow(this, &Control::Describe, &Control::OnReady, report) {}

  // Gives a copy of the subject as it stands now, so a test can edit m_control->subject after
  // Renew and the flow's next step sees the change.
  RevokeSubject Describe() const { return subject; }
  void OnReady(DWORD newTime) { time = newTime; }

  RevokeSubject subject;
  DWORD time = 0;
  // Declared last, so it is built after the subject and time that its callbacks use and destroyed
  // before them.
  RevokeFlow flow;
};

class RevokeFlowTest : public HostSdkTest {
 protected:
  void SetUp() override {
    HostSdkTest::SetUp();
    // Yes is the default answer, so RevokeFile goes on past its box unless a test sets another
    // one.
    The<Dialogs>().AnswerBoxes(IDYES);
    m_groupShare.emplace();
    m_groupShare->Bind<&IGroupShareExt::DeleteFiles>(this, &RevokeFlowTest::OnDelete);
    m_groupShare->Register();
    Renew();
  }
  void TearDown() override {
    // The control goes first, while the sink for deletes still stands, and the kept request bags
    // are released before the base class takes the host down.
    m_control.Reset();
    m_groupShare.reset();
    m_deletes.clear();
    HostSdkTest::TearDown();
  }

  // A control whose message the server has not confirmed yet.
  void Renew(RevokeFlow::SuccessReport report = RevokeFlow::SuccessReport::WithZero) {
    const Bag message = Bag::Create().SetInterface("iMsgPack", NewMsgPack());
    // The new control is made before the assignment lets the old one go. A flow that is still
    // waiting in the old one is therefore ended by this call.
    m_control = Make<Control>(RevokeSubject{kGroupUin, kAlice, true, 104, L"abc", L"/d/", L"a.txt",
                                            L"/104//d/abc", message},
                              report);
  }
  RevokeFlow& Flow() { return m_control->flow; }
  // Reads the head through the subject's own message, so it shows what the flow wrote there, and a
  // Set on it changes that same message.
  Bag Head() { return HeadOf(m_control->subject.dataMsg.GetInterface<IZQMsgPack>("iMsgPack")); }

  // The defaults fit the subject that Renew builds. Changing one argument gives a confirmation for
  // another file, group or kind of chat, which the flow must ignore.
  static void Confirm(LPCWSTR fileId = L"abc", DWORD uin = kGroupUin,
                      SessionType type = SessionType::SESSION_TYPE_GROUP) {
    The<Core>().Notify(&IRevokeMessageNotifyEventExt::OnUpdateFileMsgPack4AmboUploadCtrl, type, uin,
                       kNewTime, 0, fileId, Bag::Create().Set("seq", 5));
  }
  static Bag DeleteAnswer(int code, LPCWSTR fileId = L"abc") {
    return Bag::Create()
        .Set("eventType", GroupShareEventType::DeleteAnswer)
        .Set("int32_ret_code", code)
        .Set("str_file_id", fileId);
  }
  // Calls the flow directly instead of notifying through Core, so it needs a living control and
  // gives back the flow's own HRESULT.
  HRESULT Answer(int code, LPCWSTR fileId = L"abc", DWORD uin = kGroupUin) {
    return Flow().OnGroupShareEvent(uin, DeleteAnswer(code, fileId));
  }
  // An empty optional stands for a revoke that has been recorded but not decided yet.
  static Results Outcomes() {
    Results results;
    for (const Revoke& revoke : The<Revokes>().all) results.push_back(revoke.result);
    return results;
  }

  CComPtr<Control> m_control;
  std::vector<Bag> m_deletes;

 private:
  // Keeps the request and answers nothing, so a revoke stays undecided until the test sends an
  // answer.
  void OnDelete(DWORD, IZQData* request) { m_deletes.emplace_back(request); }

  // Optional, so that the sink can be made in SetUp and dropped in TearDown while the fixture
  // itself lives on.
  std::optional<SinkPtr<CGroupShareExt>> m_groupShare;
};

TEST_F(RevokeFlowTest, OnlyTheSenderAndThoseWhoRankAboveMayRevoke) {
  using enum GroupRole;
  // An empty optional. A case's last column thus says both whether revoking is allowed and, if it
  // is, which role the reports carry.
  constexpr std::optional<DWORD> kMayNot;
  const struct {
    GroupRole self;
    std::optional<GroupRole> sender;  // None for the user's own file.
    std::optional<DWORD> reportedRole;
  } cases[] = {
      {Member, {}, 0},
      {Owner, {}, 0},
      {Member, Member, kMayNot},
      {Administrator, Member, 2},
      {Administrator, Administrator, kMayNot},
      {Administrator, Owner, kMayNot},
      {Owner, Administrator, 1},
      {Unknown, Member, 0},
  };
  for (const auto& [self, sender, reportedRole] : cases) {
    // WithRole is needed because the done report is compared with the role below, just as the
    // other two are.
    Renew(RevokeFlow::SuccessReport::WithRole);
    m_control->subject.selfSent = !sender;
    m_control->subject.senderUin = sender ? kBob : kAlice;
    // For the user's own file Bob is only a filler with the role Member. For {Administrator,
    // Member, 2}, Alice is the administrator, Bob sent the file, and all three reports must carry
    // 2.
    The<Groups>().Find(kGroupUin)->roles = {{kAlice, self}, {kBob, sender.value_or(Member)}};
    ASSERT_EQ(Flow().CanRevokeFile(), reportedRole.has_value());
    if (!reportedRole) continue;
    Flow().RevokeFile();
    Answer(0);
    for (const DWORD id : {kAsked, kConfirmed, kDone}) {
      EXPECT_THAT(The<Reports>().With(id).back().values, ElementsAre(kGroupCode, *reportedRole, 0));
    }
  }
}

TEST_F(RevokeFlowTest, NobodyMayAsAVisitorOrWithTheServersSwitchOff) {
  The<Groups>().Find(kGroupUin)->visiting = true;
  EXPECT_FALSE(Flow().CanRevokeFile());
  // Undone before the next step, so that the second refusal can come only from the emptied server
  // configuration.
  The<Groups>().Find(kGroupUin)->visiting = false;
  The<Account>().serverConfig.clear();
  EXPECT_FALSE(Flow().CanRevokeFile());
}

TEST_F(RevokeFlowTest, NothingBeginsOfflineOrWithoutAYes) {
  The<Account>().SetOnline(false);
  EXPECT_FALSE(Flow().RevokeFile());
  EXPECT_THAT(The<Chats>().tips, ElementsAre(Text(L"IDS_RecallFile_Bluebar_OfflineTips")));
  // Being offline is found out before the question, so the user sees the tip but no box.
  EXPECT_THAT(The<Dialogs>().boxes, IsEmpty());

  The<Account>().SetOnline(true);
  The<Dialogs>().AnswerBoxes(IDNO);
  EXPECT_FALSE(Flow().RevokeFile());
  EXPECT_EQ(The<Dialogs>().boxes.at(0).type, 0x34u);

  // Both tries count as asked, the offline one and the one answered with No, but neither as
  // confirmed.
  EXPECT_EQ(The<Reports>().Count(kAsked), 2u);
  EXPECT_EQ(The<Reports>().Count(kConfirmed), 0u);
  EXPECT_THAT(Outcomes(), IsEmpty());
  EXPECT_THAT(m_deletes, IsEmpty());
}

TEST_F(RevokeFlowTest, TheAnswerToItsOwnDeleteDecides) {
  // Codes 0, -103 and -302 count as done, any other code here as refused. One control serves all
  // five rounds, since each answer frees it for the next revoke.
  for (const int code : {0, -103, -302, -1, 5}) {
    Flow().RevokeFile();
    // Success for another file or another group must leave this revoke undecided. The two differ
    // in the result: S_FALSE for the file, S_OK for the group.
    EXPECT_HR(Answer(0, L"other"), S_FALSE);
    EXPECT_HR(Answer(0, L"abc", kGroupUin + 1), S_OK);
    EXPECT_EQ(Outcomes().back(), std::nullopt);
    Answer(code);
  }
  EXPECT_THAT(Outcomes(), ElementsAre(Result::Done, Result::Done, Result::Done, Result::Refused,
                                      Result::Refused));
  EXPECT_EQ(The<Reports>().Count(kDone), 3u);
  EXPECT_EQ(m_deletes.at(0).GetString("strDeleteFileId"), L"abc");
  EXPECT_EQ(m_deletes.at(0).GetString("remotePath"), L"/d/");
  EXPECT_EQ(m_deletes.at(0).GetDWord("dwDeleteBusId"), 104u);
}

TEST_F(RevokeFlowTest, AnUnconfirmedMessageIsDeletedOnceItsCustomDataComes) {
  Flow().ListenForMsgPack();
  // Taken before the confirmation, to show later that writing the custom data leaves the rest of
  // the head alone.
  const DWORD random = Head().GetDWord("dwRandom");
  Flow().RevokeFile();
  Confirm(L"other");
  Confirm(L"abc", kGroupUin + 1);
  Confirm(L"abc", kGroupUin, SessionType::SESSION_TYPE_BUDDY);
  // One short of the 5000 at which a wait runs out, so the three foreign confirmations are judged
  // while the flow is still waiting.
  The<Loop>().Advance(4999);
  EXPECT_THAT(m_deletes, IsEmpty());
  EXPECT_EQ(m_control->time, 0u);

  Confirm();
  // Goes well past the end of the wait. A timer left running would show up as a second delete or
  // as NoCustomData.
  The<Loop>().Advance(10'000);
  EXPECT_EQ(m_deletes.size(), 1u);
  EXPECT_EQ(m_control->time, kNewTime);
  EXPECT_EQ(Head().GetBag("pCustomData").GetInt("seq"), 5);
  EXPECT_EQ(Head().GetDWord("dwRandom"), random);
  EXPECT_THAT(Outcomes(), ElementsAre(std::nullopt));
  Answer(0);
  EXPECT_THAT(Outcomes(), ElementsAre(Result::Done));
}

TEST_F(RevokeFlowTest, TheWaitAlsoEndsWhenAnotherListenerWroteTheCustomDataFirst) {
  Flow().ListenForMsgPack();
  Flow().RevokeFile();
  // Stands for the other listener. The flow must keep this 4 and not overwrite it with the 5 from
  // Confirm, yet still take the confirmation as the end of its wait.
  Head().Set("pCustomData", Bag::Create().Set("seq", 4));
  Confirm();
  EXPECT_EQ(m_deletes.size(), 1u);
  EXPECT_EQ(Head().GetBag("pCustomData").GetInt("seq"), 4);
  Answer(0);
}

TEST_F(RevokeFlowTest, AWaitThatRunsOutDeletesNothingEvenLater) {
  Flow().ListenForMsgPack();
  Flow().RevokeFile();
  The<Loop>().Advance(5000);
  // Comes too late for the delete, but the custom data is still written to the head, as the last
  // check shows.
  Confirm();
  EXPECT_THAT(Outcomes(), ElementsAre(Result::NoCustomData));
  EXPECT_THAT(m_deletes, IsEmpty());
  EXPECT_TRUE(Head().Has("pCustomData"));
}

TEST_F(RevokeFlowTest, AnotherMembersDeleteEndsAWaitOnce) {
  Flow().ListenForMsgPack();
  Flow().RevokeFile();
  // The flow is still waiting and has sent no delete, so this success comes from somebody else's.
  // It settles the revoke, and the wait running out afterwards must not add a second outcome.
  Answer(0);
  The<Loop>().Advance(5000);
  EXPECT_THAT(Outcomes(), ElementsAre(Result::Done));
}

TEST_F(RevokeFlowTest, AMessageThatCannotBeReadIsNotWaitedFor) {
  Flow().ListenForMsgPack();
  // An empty bag has no message pack to look into, so the flow sends the delete at once instead of
  // waiting for a confirmation it could not check.
  m_control->subject.dataMsg = Bag::Create();
  Flow().RevokeFile();
  EXPECT_EQ(m_deletes.size(), 1u);
  EXPECT_TRUE(The<Log>().Contains(L"IsMsgPackHasCustomData failed to get iMsgPack"));
  Answer(-1);
}

TEST_F(RevokeFlowTest, AControlThatGoesLeavesTheOutcomeToTheServersAnswer) {
  Flow().ListenForMsgPack();
  Flow().RevokeFile();
  // Replacing the control ends its wait straight away as NoCustomData, without the clock moving.
  Renew();
  EXPECT_THAT(Outcomes(), ElementsAre(Result::NoCustomData));

  // Each loses its last reference while the box is open, so goes as soon as its delete is out.
  The<Dialogs>().onBox = [this](const Box&) {
    m_control.Reset();
    return IDYES;
  };
  const auto answer = [](int code, LPCWSTR fileId = L"abc", DWORD uin = kGroupUin) {
    // No flow is left to call, so the answer goes through Core to whatever still listens for the
    // orphaned revoke.
    The<Core>().Notify(&IGroupShareExt::OnGroupShareEvent, uin, DeleteAnswer(code, fileId));
  };
  for (const int code : {-1, -103}) {
    Renew();
    Flow().RevokeFile();
    ASSERT_FALSE(m_control);
    answer(0, L"other");
    answer(0, L"abc", kGroupUin + 1);
    EXPECT_EQ(Outcomes().back(), std::nullopt);
    answer(code);
    // A second answer must change nothing. After -1 the outcome stays Refused, and only the -103
    // round adds to the done reports.
    answer(0);
  }
  EXPECT_THAT(Outcomes(), ElementsAre(Result::NoCustomData, Result::Refused, Result::Done));
  EXPECT_EQ(The<Reports>().Count(kDone), 1u);
  EXPECT_EQ(m_deletes.size(), 2u);
}

// When the host lets the plug-in go, no answer can come any more.
TEST_F(RevokeFlowTest, ARevokeStillWaitingForItsAnswerEndsAsDoneWhenTheHostLetsGo) {
  The<Dialogs>().onBox = [this](const Box&) {
    m_control.Reset();
    return IDYES;
  };
  Flow().RevokeFile();
  ASSERT_FALSE(m_control);
  EXPECT_THAT(Outcomes(), ElementsAre(std::nullopt));
  // Settles the undecided revoke as Done and reports it. The refusal sent next finds nothing left
  // to decide.
  RevokeFlow::CompleteOrphanedRevokes();
  The<Core>().Notify(&IGroupShareExt::OnGroupShareEvent, kGroupUin, DeleteAnswer(-1));
  EXPECT_THAT(Outcomes(), ElementsAre(Result::Done));
  EXPECT_EQ(The<Reports>().Count(kDone), 1u);
}

}  // namespace
