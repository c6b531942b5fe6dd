// The messages that the plug-in writes for group files, and the feed of a forwarded one.
#include "devhost/libs/log.h"
#include "devhost/services/account.h"
#include "devhost/services/groups.h"
#include "devhost/services/messages.h"
#include "devhost/services/requests.h"
#include "host/group_share.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

// Sends upload events, direct write calls and forwarded files to the helper, then looks at the
// messages and requests that come out. An upload event only queues its message, which is written
// when the loop advances, whereas WriteAmboTaskCtrlMsg writes before it returns. In both cases the
// message's random number comes back in a bag of the caller's, and the tests use it to recognise
// the message.
class UploadMessageTest : public PluginTest {
 protected:
  static CComPtr<IGroupShareExt> Helper() {
    return The<Plugin>().Extension<IGroupShareExt>(CLSID_CTaskCtrlHelper);
  }
  // A complete upload that gets a message. Tests override a single value with a further Set to see
  // what that value changes.
  static Bag NewUpload(DWORD taskId) {
    return Bag::Create()
        .Set("eventType", GroupShareEventType::NewTask)
        .Set("taskType", TaskType::Upload)
        .Set("taskId", taskId)
        .Set("dwSenderUin", kAlice);
  }
  // Gives the random number that the event comes back with.
  static DWORD Raise(const Bag& event, HRESULT expected = S_OK) {
    EXPECT_HR(Helper()->OnGroupShareEvent(kGroupUin, event), expected);
    return event.GetDWord("dwRandom");
  }
  // Lists the random numbers in the order of writing, so one comparison checks number, order and
  // identity of the messages.
  static std::vector<DWORD> Written() {
    std::vector<DWORD> randoms;
    for (const Message& message : The<Messages>().all) randoms.push_back(message.random);
    return randoms;
  }
};

TEST_F(UploadMessageTest, UploadsAreWrittenInOrderOneATickAsTheUsersOwn) {
  const DWORD first = Raise(NewUpload(1));
  const DWORD second = Raise(NewUpload(2));
  // A tick is 10 long: nothing is written at 9, the first message at 10 and the second at 20.
  The<Loop>().Advance(9);
  EXPECT_THAT(Written(), IsEmpty());
  The<Loop>().Advance(1);
  EXPECT_THAT(Written(), ElementsAre(first));
  The<Loop>().Advance(10);
  EXPECT_THAT(Written(), ElementsAre(first, second));

  const Message& message = The<Messages>().all.front();
  EXPECT_EQ(message.chat, kGroupChat);
  EXPECT_TRUE(message.data.GetBag("iMsgData").GetBool("group_file_custom_upload_obj"));
  EXPECT_TRUE(message.data.GetBool("bToBottom"));
  EXPECT_TRUE(message.data.GetBool("bMsgBehavior_UnshowTip"));
  EXPECT_TRUE(message.behaviour.GetBool("bMsgBehavior_PlaySound"));
  EXPECT_EQ(message.data.GetInt64("MSGBOX_n64TimeSeq"), Util::Msg::GetMsgTime(message.Pack()));
}

TEST_F(UploadMessageTest, MessagesQueuedOfflineWaitForTheNextUpload) {
  The<Account>().SetOnline(false);
  const DWORD first = Raise(NewUpload(1));
  The<Loop>().Advance(100);
  The<Account>().SetOnline(true);
  // Coming back online does not restart the queue by itself, even after ten ticks' time.
  The<Loop>().Advance(100);
  EXPECT_THAT(Written(), IsEmpty());

  // This upload sets the queue going again. The older message is still first, and two ticks are
  // enough for both.
  const DWORD second = Raise(NewUpload(2));
  The<Loop>().Advance(20);
  EXPECT_THAT(Written(), ElementsAre(first, second));
}

TEST_F(UploadMessageTest, SilentAndBrokenUploadsGetNoMessage) {
  // The first three are valid uploads that call for no message, so they succeed. A task id or
  // sender of 0 is an error instead.
  Raise(NewUpload(1).Set("nRemindType", 1));
  Raise(NewUpload(2).Set("bOnlineEdit", true));
  Raise(NewUpload(3).Set("taskType", TaskType::ForwardedUpload));
  Raise(NewUpload(0), E_FAIL);
  Raise(NewUpload(4).Set("dwSenderUin", 0), E_FAIL);
  for (const char* call : {"msgpack.create", "msgpack.element"}) {
    // Fails the call once, so the two steps of building a message are tested one after the other
    // with the same upload.
    The<Faults>().Fail(call, 1);
    Raise(NewUpload(5), E_FAIL);
  }
  // Long enough for ten messages, so an empty list means that none was queued, not that one was
  // still waiting.
  The<Loop>().Advance(100);
  EXPECT_THAT(Written(), IsEmpty());
  EXPECT_TRUE(The<Log>().Contains(
      L"failed to create msg data. dwSenderUin[10001], dwGroupId[2100001], dwTaskId[5]."));
}

TEST_F(UploadMessageTest, AnotherComponentsMessageIsWrittenAtOnceWithTheRandomThatItNames) {
  const Bag file = Bag::Create();
  const Bag learning = Bag::Create();
  // This bag names no random number, so the helper makes one up and writes it back. The next
  // call's bag names 42, which is used as it is.
  EXPECT_HR(Helper()->WriteAmboTaskCtrlMsg(kAlice, kGroupUin, file, learning), S_OK);
  const DWORD firstTaskId = file.GetDWord("taskId");
  const Bag naming = Bag::Create().Set("dwRandom", 42).Set("bSelfMsg", false);
  // The same file bag is passed again and its task id is replaced by a higher one.
  EXPECT_HR(Helper()->WriteAmboTaskCtrlMsg(kBob, kGroupUin, file, naming), S_OK);

  EXPECT_THAT(Written(), ElementsAre(learning.GetDWord("dwRandom"), 42));
  EXPECT_GT(file.GetDWord("taskId"), firstTaskId);
  const Message& others = The<Messages>().all.back();
  EXPECT_FALSE(others.data.GetBag("iMsgData").Has("group_file_custom_upload_obj"));
  // The default of true makes this fail if the value is missing: it has to be there and be false.
  EXPECT_FALSE(others.data.GetBool("bToBottom", true));
  EXPECT_FALSE(others.data.Has("bMsgBehavior_UnshowTip"));
  EXPECT_FALSE(others.behaviour.GetBool("bMsgBehavior_AddTray", true));
}

TEST_F(UploadMessageTest, AMessageThatWasNotWrittenIsAFailure) {
  // A file that is not there is refused before it can take a task id from the shared sequence.
  const auto taskIdOfNext = [] {
    const Bag file = Bag::Create();
    EXPECT_HR(Helper()->WriteAmboTaskCtrlMsg(kAlice, kGroupUin, file, nullptr), S_OK);
    return file.GetDWord("taskId");
  };
  const DWORD before = taskIdOfNext();
  EXPECT_HR(Helper()->WriteAmboTaskCtrlMsg(kAlice, kGroupUin, nullptr, nullptr), E_FAIL);
  // Exactly one more than before, so the refused call in between used up no id.
  EXPECT_EQ(taskIdOfNext(), before + 1);
  EXPECT_HR(Helper()->WriteAmboTaskCtrlMsg(kAlice, 0, Bag::Create(), nullptr), E_FAIL);
  // Has to come last, because without the message service no later write in this test could
  // succeed.
  The<Core>().Withdraw(IID_IZQMsgDataService);
  EXPECT_HR(Helper()->WriteAmboTaskCtrlMsg(kAlice, kGroupUin, Bag::Create(), nullptr), E_FAIL);
}

TEST_F(UploadMessageTest, AForwardedFileIsAnnouncedInTheGroupsFeed) {
  const SharedFile shared =
      The<GroupSpace>().Share(WriteBytes(Path(L"a.txt"), "a"), {.busId = 104}).value();
  const Bag file = Bag::Create().Set("dwSVID", 104).Set("bsFilePath", shared.RemotePath());
  const Bag extra = Bag::Create().Set("dwRandom", 42).Set("dwTaskId", 9);
  // Forgets the questions asked while setting up, so that the check sees only those of
  // PostFileForwardFeeds.
  The<Groups>().groupCodeQuestions.clear();
  EXPECT_HR(Helper()->PostFileForwardFeeds(0, kGroupUin, file, extra, nullptr), S_OK);
  // The feed names the group by the code of the group service, not of the contact list.
  EXPECT_THAT(The<Groups>().groupCodeQuestions, ElementsAre(kGroupUin));
  // The call returns before the reply is in. Only after the loop has run is the random number on
  // the file and the reply in the log.
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(The<GroupSpace>().Files().at(0).random, 42u);
  EXPECT_TRUE(The<Log>().Contains(L"OnNotifyPeerToGroupRecvReply()."));

  // Without the extra bag there is no random number to pass on, so the second request must leave
  // the field out instead of sending 0.
  EXPECT_HR(Helper()->PostFileForwardFeeds(0, kGroupUin, file, nullptr, nullptr), S_OK);
  const auto sent = The<Requests>().Sent("cmd0x383");
  // 899 is 0x383, the number in the command's name, written in decimal.
  EXPECT_EQ(sent.at(0).GetWord("wCsCmdNo:"), 899);
  EXPECT_EQ(sent[0].GetBag("msg_internal_head").GetBag("msg_cs_head").GetInt("uint32_subcmd"), 266);
  EXPECT_EQ(sent[0].GetInt("dwTaskId"), 9);
  EXPECT_FALSE(sent[0].Has("dwBatchId"));
  EXPECT_FALSE(sent.at(1).GetBag("msg_feed_msg_v2_req_body").Has("uint32_msg_random1"));

  The<Faults>().Fail("net.send");
  EXPECT_HR(Helper()->PostFileForwardFeeds(0, kGroupUin, file, nullptr, nullptr), E_FAIL);
}

}  // namespace
