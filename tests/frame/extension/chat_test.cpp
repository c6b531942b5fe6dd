// Files that are dropped into a group chat and sent, and the chat's closing.
#include "devhost/services/input_box.h"
#include "devhost/services/transfer/transfers.h"
#include "devhost/ui/desktop.h"
#include "host/element_ext.h"
#include "host/group_window.h"
#include "host/share_frame.h"
#include "tests/frame/extension/extension_test.h"

namespace {

class GroupChatTest : public ExtensionTest {
 protected:
  InputItem Attached(const CZQStringW& name) const { return {.path = File(name).native()}; }

  static void Send(InputBox::Content content, ChatId chat = kGroupChat) {
    The<Chats>().Open(chat);
    The<InputBox>().Of(chat) = std::move(content);
    The<InputBox>().Send(chat);
  }

  static void SelectTab(GroupTab tab) {
    The<Core>().Notify(&IAppGroupToolbarCtrlEvtExt::OnTabBtnSelChanged, kGroupUin, 0, tab);
  }
};

TEST_F(GroupChatTest, TheInputBoxTakesFitFilesOnceAndElevenAtMost) {
  std::vector files = {File(L"0"), File(L"0"), WriteBytes(Path(L"empty"), "")};
  for (int i = 1; i <= 12; ++i) files.push_back(File(std::to_wstring(i)));
  InputBox::Drop(files);

  ASSERT_EQ(The<InputBox>().Of().size(), 11u);
  EXPECT_EQ(The<InputBox>().Of().back().path, Path(L"10").c_str());
  EXPECT_THAT(The<Chats>().errors, ElementsAre(Text(L"NewShare_Error046"),
                                               Text(L"NewShare_Error034"), Text(L"WarnOverTasks")));
  EXPECT_EQ(The<Reports>().Count(0x8003a5d), 1u);
}

TEST_F(GroupChatTest, TheSelectedTabDecidesWhereADropGoes) {
  SelectTab(GroupTab::Files);
  InputBox::Drop({File(L"a.txt"), L""});
  SelectTab(GroupTab{174});
  InputBox::Drop({File(L"b.txt")});
  const auto dropped = The<TaskEvents>().OfType(GroupShareEventType::FilesDropped);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].GetDWord("dwGroupId"), kGroupCode);
  EXPECT_THAT(The<Groups>().groupCodeQuestions, ElementsAre(kGroupUin));
  EXPECT_THAT(dropped[0].GetArray("uploadFiles").Strings(), ElementsAre(Path(L"a.txt").c_str()));
  EXPECT_THAT(The<InputBox>().Of(), IsEmpty());

  // A chat opens on its first tab.
  The<Chats>().Close();
  The<Chats>().Open();
  The<Chats>().RaiseEvent(kGroupChat, ChatEvent::FilesDroppedOrPasted,
                          Bag::Create().Set("arFiles", Array::Of({File(L"c.txt").native()})));
  EXPECT_THAT(The<InputBox>().Of(), ElementsAre(Attached(L"c.txt")));
  EXPECT_EQ(The<Reports>().Count(0x8003a5c), 1u);
}

TEST_F(GroupChatTest, DropsAreRefusedWhereTheUserMayNotSend) {
  const auto group = [] { return The<Groups>().Find(kGroupUin); };
  const struct {
    std::function<void()> arrange;
    LPCWSTR boxKey;
  } kCases[] = {
      {[&] { group()->visiting = true; }, nullptr},
      {[] { The<InputBox>().mutedGroups = {kGroupUin}; }, nullptr},
      {[] { The<InputBox>().mutedMembers = {kAlice}; }, nullptr},
      {[&] { group()->anonymous = true; }, L"AnonymousChat_Cannot_DragFile_MsgBox_Tips"},
      {[] { The<Account>().SetOnline(false); }, L"NewShare_Network_Error"},
  };
  for (const auto& [arrange, boxKey] : kCases) {
    Restart(kAlice);
    arrange();
    InputBox::Drop({File(L"a.txt")});
    The<Loop>().RunUntilIdle();
    EXPECT_THAT(The<InputBox>().Of(), IsEmpty());
    EXPECT_EQ(BoxTexts(), boxKey ? std::vector{Text(boxKey)} : std::vector<CZQStringW>());
    EXPECT_EQ(The<Reports>().Count(0x8003a5d), 0u);
  }

  Restart(kCarol);
  The<InputBox>().mutedGroups = {kGroupUin};
  InputBox::Drop({File(L"a.txt")});
  InputBox::Drop({File(L"a.txt")}, {kBob, ChatType::Buddy});
  EXPECT_EQ(The<InputBox>().Of().size(), 1u) << "the owner is heard in a muted group";
  EXPECT_THAT(The<InputBox>().Of({kBob, ChatType::Buddy}), IsEmpty());
}

TEST_F(GroupChatTest, FilesLeaveTheMessageAndAreUploadedOnceItIsSent) {
  Send({Attached(L"a"), Attached(L"b"), {L"one"}, Attached(L"c"), {L"two"}, Attached(L"d")});
  EXPECT_THAT(The<InputBox>().sent,
              ElementsAre(ElementsAre(InputItem{L"one"}, InputItem{L"\r\n"}, InputItem{L"two"})));
  The<Loop>().Advance(The<InputBox>().roundTripMs);
  EXPECT_THAT(The<Requests>().all, IsEmpty());
  Settle();
  EXPECT_THAT(SharedNames(), ElementsAre(L"a", L"b", L"c", L"d"));

  Send({Attached(L"e")});
  Settle();
  EXPECT_EQ(The<InputBox>().sent.size(), 1u) << "nothing was left to send";
  EXPECT_THAT(SharedNames(), Contains(L"e"));
}

TEST_F(GroupChatTest, WaitingFilesSurviveOtherSendsAndTheChatsClosing) {
  The<InputBox>().roundTripMs = 10'000;
  Send({{L"first"}, Attached(L"a")});
  InputBox::Content full = {{L"second"}};
  for (int i = 0; i < 10; ++i) full.push_back(Attached(std::to_wstring(i)));
  Send(full);
  Send({Attached(L"c")}, kOtherChat);
  The<Core>().Notify(
      &IShareFrameExt::OnDoAction, ShareFrameAction::UploadToGroup,
      Bag::Create().Set("dwGroupId", kOtherUin).Set("localPath", File(L"d").c_str()));
  Settle();
  EXPECT_THAT(SharedNames(kOtherUin), ElementsAre(L"c", L"d"));
  EXPECT_THAT(SharedNames(), IsEmpty());

  The<Chats>().Close();
  Settle();
  EXPECT_EQ(SharedNames().size(), 11u);
}

TEST_F(GroupChatTest, OfflineOnlyAMessageWithFilesFailsAndTakenFilesWait) {
  Send({Attached(L"a")});
  The<Account>().SetOnline(false);
  Settle();
  EXPECT_THAT(The<Chats>().errors, ElementsAre(Text(L"NewShare_Network_Error")));

  const InputBox::Content untouched = {{L"text"}, Attached(L"b")};
  Send(untouched);
  Send({{L"text alone"}});
  EXPECT_EQ(The<Chats>().errors.size(), 2u);
  EXPECT_EQ(The<InputBox>().sent.front(), untouched);

  The<Account>().SetOnline(true);
  Settle();
  EXPECT_THAT(SharedNames(), ElementsAre(L"a"));
}

TEST_F(GroupChatTest, AnAnonymousGroupRefusesAMessageWithFilesAndNoOtherGroupSuffers) {
  The<Groups>().Find(kOtherUin)->anonymous = true;
  Send({{L"text"}, Attached(L"a")});
  Send({{L"text"}, Attached(L"b")}, kOtherChat);
  Send({{L"text alone"}}, kOtherChat);
  Settle();
  EXPECT_EQ(The<InputBox>().sent.size(), 2u);
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"AnonymousChat_Cannot_DragFile_MsgBox_Tips")));
  EXPECT_THAT(SharedNames(), ElementsAre(L"a"));
  EXPECT_THAT(SharedNames(kOtherUin), IsEmpty());
}

TEST_F(GroupChatTest, ClosingAsksWhileATransferRunsAndThenStopsIt) {
  EXPECT_TRUE(Chats::CanClose());
  The<Uploader>().rate = kKiB;
  UploadDirectly(WriteNoise(Path(L"slow.bin"), 16 * kKiB));
  Settle();
  EXPECT_FALSE(Chats::CanClose());
  const Bag tip = Bag::Create().Set("bNeedClose", true);
  Sink<IYKElementExt>(kGroupTipPoint)
      ->OnEvent(kGroupTipPoint, ElementExtEvent::Closing, tip,
                Bag::Create().Set("dwUin", kGroupUin));
  EXPECT_FALSE(tip.GetBool("bNeedClose")) << "the group's tip asks the same question";
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"WarnCloseTab"), Text(L"WarnCloseTab")));

  The<Dialogs>().AnswerBoxes(IDOK);
  EXPECT_TRUE(Chats::CanClose());
  The<Chats>().Close();
  The<Loop>().Advance(30'000);
  EXPECT_THAT(SharedNames(), IsEmpty());
}

TEST_F(GroupChatTest, AFileInTheInputBoxKeepsAChatOpenThatMayNotAsk) {
  InputBox::Drop({File(L"a.txt")});
  BOOL canClose = TRUE;
  The<Core>().Extensions<IWBChatFrameExt>().front()->OnComfirmCanCloseCF(
      kGroupUin, Bag::Create().Set("nChatFrameType", ChatType::Group), FALSE, &canClose);
  EXPECT_FALSE(canClose);
  EXPECT_TRUE(Chats::CanClose());
}

TEST_F(GroupChatTest, TheExtensionsBoxGoesWithItsChatOrForTheNextBox) {
  The<Account>().SetOnline(false);
  std::vector<size_t> windows;
  The<Dialogs>().onBox = [&](const Box&) {
    windows.push_back(The<Desktop>().Windows().size());
    if (windows.size() == 1) {
      InputBox::Drop({File(L"b.txt")});
    } else {
      The<Chats>().Close();
      windows.push_back(The<Desktop>().Windows().size());
    }
    return IDOK;
  };
  InputBox::Drop({File(L"a.txt")});
  EXPECT_THAT(windows, ElementsAre(2, 2, 0));
}

TEST_F(GroupChatTest, TheGroupAppShowsTheFilesAndACloudUploadItsTip) {
  The<Groups>().Find(kOtherUin)->visiting = true;
  Sink<IGroupPluginAppExt>()->OnRunApp(0, 0, 0, 0, 0, kOtherUin);
  Sink<IGroupPluginAppExt>()->OnRunApp(0, 0, 0, 0, 0, kGroupUin);
  EXPECT_THAT(The<Chats>().events, ElementsAre(std::pair(kGroupChat, ChatEvent::ShowGroupFiles)));

  The<Chats>().RaiseEvent(kGroupChat, ChatEvent::CloudUploadStarted);
  EXPECT_THAT(The<Chats>().tips, ElementsAre(Text(L"NewShare_UploadNubiletFile")));
}

}  // namespace
