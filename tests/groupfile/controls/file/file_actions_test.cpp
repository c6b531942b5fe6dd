// The control's links and menus.
#include "devhost/app/cloud_page.h"
#include "devhost/services/chat_commands.h"
#include "devhost/services/cloud_transfer.h"
#include "devhost/services/groups.h"
#include "devhost/services/requests.h"
#include "devhost/services/revokes.h"
#include "tests/groupfile/controls/file/file_control_test.h"

namespace {

// Works the links, the hover and context menus and the dragging of the file control as a user
// would, then looks for the effects in the simulated host: files opened, reports sent, clouds and
// collections filled, messages revoked. What a menu offers depends on the local copy, on the
// user's role in the group and on where the message is shown. Downloads and the closing of menus
// take time, so the tests advance the loop before they look. Boxes get their answers set up before
// the click that raises them.
constexpr DWORD kCopyReport = 0x8009138;
constexpr DWORD kDragReport = 0x8009137;
constexpr wchar_t kSaveToCloudEntry[] = L"IDS_Cirrum_SaveToCirrum";

class FileActionsTest : public FileControlTest {
 protected:
  // Also inside a submenu. The menu is closed again.
  static std::vector<CZQStringW> MenuAfter(Element& element, YKMessageId message) {
    element.SendMouse(message);
    Element* menu = The<Desktop>().OpenMenu();
    // No menu at all and a menu without entries give the same empty list.
    if (!menu) return {};
    std::vector<CZQStringW> texts;
    for (const Element* entry : menu->Descendants()) {
      // Leaves out descendants that are not entries, so the texts can be compared as a plain list
      // in menu order.
      if (entry->Kind() == L"entry") texts.push_back(entry->Text());
    }
    // Closed so that the next call cannot take this menu for the one it opened.
    Desktop::RequestClose(*menu);
    return texts;
  }
  static std::vector<CZQStringW> HoverMenu(const Element& control) {
    return MenuAfter(MoreButton(control), YKMessageId::PointerOver);
  }
  static std::vector<CZQStringW> ContextMenu(const Element& control) {
    return MenuAfter(FileArea(control), YKMessageId::ContextMenu);
  }

  // Moves the element so that the pointer is that far to its left.
  static void PlaceBesidePointer(Element& element, LONG distance) {
    POINT pointer = {};
    GetCursorPos(&pointer);
    RECT now = {};
    Query<IYKFrame>(element.Owner())->GetScreenRect(&now);
    RECT moved = element.Rect();
    // The shift is measured on the screen but applied to the element's own rectangle, so the two
    // need not share an origin. With the pointer at x 500, the left edge on the screen at 480 and
    // a distance of 3, the element moves by 23 and its edge ends at 503. Its top lines up with the
    // pointer.
    OffsetRect(&moved, pointer.x + distance - now.left, pointer.y - now.top);
    element.Place(moved);
  }

  // What is dragged; nothing when the drag is refused.
  static std::vector<CZQStringW> Drag(const SharedFile& file) {
    YKDragBeginMessage drag{{{YKMessageId::DragBegin}}};
    FileArea(ControlOf(file)).Send(drag);
    // Takes over the reference that the handler left in the message. The drop source is adopted
    // for the same reason, although it is not used further.
    const auto data = CComPtr<IDataObject>::Adopt(drag.dataObject);
    const auto source = CComPtr<IDropSource>::Adopt(drag.dropSource);
    // The two must agree whether the drag was accepted or refused.
    EXPECT_EQ(drag.allowed, drag.supplied);
    return DroppedFiles(data);
  }
};

TEST_F(FileActionsTest, OnlyALocalCopyIsOpenedAndTheHostMayOpenItItself) {
  // Without a local copy the click opens nothing, so this name must not turn up in the lists
  // below.
  FileArea(ControlOf(Offer(L"absent.bin"))).Click();
  const SharedFile file = OfferAndDownload();
  FileArea(ControlOf(file)).Click();
  // From here on the host claims the suffix for itself: the click before this went to the list of
  // opened files, and the open link after it goes to the service's list.
  The<FileActions>().ownSuffixes = {L"bin"};
  CardOf(file).Click(kOpenLink);
  CardOf(file).Click(kOpenFolderLink);

  EXPECT_THAT(The<FileActions>().opened, ElementsAre(Received("data.bin")));
  EXPECT_THAT(The<FileActions>().openedByService, ElementsAre(Received("data.bin")));
  EXPECT_THAT(The<FileActions>().shownInFolder, ElementsAre(Received("data.bin")));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(FileActionsTest, ACopyThatIsGoneIsDownloadedAgainOnlyIfTheUserWants) {
  const MessageCard card = CardOf(OfferAndDownload());
  The<Loop>().Advance(1000);
  // Takes the folder along with the file, so that both links find their target gone, each with a
  // box of its own.
  std::filesystem::remove_all(Path("received"));
  card.Click(kOpenFolderLink);
  card.Click(kOpenLink);
  The<Loop>().Advance(1000);
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"GroupFileShareDown_DirIsNotExist"),
                                      Text(L"IDS_GroupFileTransfer_OpenFile_FileNotExist")));
  EXPECT_FALSE(exists(Path("received/data.bin")));

  // The boxes so far had no answer set up and nothing was downloaded. This button is the one that
  // asks for the download.
  The<Dialogs>().AnswerBoxes(kFirstCustomButton);
  card.Click(kOpenLink);
  The<Loop>().Advance(1000);
  EXPECT_TRUE(HaveSameBytes(Path("source"), Path("received/data.bin")));
}

TEST_F(FileActionsTest, TheViewerDoesNotTakeAChangedCopyForTheFileUntilItIsDownloadedAgain) {
  const Message& message = StartUpload();
  const auto now = last_write_time(Path("mine.bin"));
  // Set back before the loop runs, so that the upload goes on with the older time. Restoring it
  // further down makes the copy differ by an hour while its bytes stay the same.
  last_write_time(Path("mine.bin"), now - std::chrono::hours(1));
  The<Loop>().Advance(2000);
  // Shows the message afresh at each call, because the time of the file changes between the
  // checks.
  const auto inViewer = [&] { return MessageCard(Messages::ShowInViewer(message)); };
  EXPECT_TRUE(inViewer().Offers(kOpenLink));

  last_write_time(Path("mine.bin"), now);
  const MessageCard card = inViewer();
  ASSERT_TRUE(card.Click(kDownloadLink));
  The<Loop>().Advance(1000);
  EXPECT_TRUE(card.Offers(kOpenLink));
}

TEST_F(FileActionsTest, SaveAsAsksWhereAndShowsTheChosenName) {
  const MessageCard card = CardOf(Offer());
  The<Dialogs>().ChooseFiles({Path("chosen.bin")});
  ASSERT_TRUE(card.Click(kSaveAsLink));
  ASSERT_TRUE(WaitUntilItSays(card, kDownloadedText));
  EXPECT_EQ(card.Name(), L"chosen.bin");
  EXPECT_TRUE(HaveSameBytes(Path("source"), Path("chosen.bin")));
}

TEST_F(FileActionsTest, TheMenusOfferWhatThePlaceAndTheLocalCopyAllow) {
  const SharedFile file = Offer();
  const Message& message = *The<Messages>().Find(file);
  // There is no local copy yet, so nothing is offered that would need one, such as opening or
  // copying.
  EXPECT_THAT(
      HoverMenu(ControlOf(file)),
      ElementsAre(L"Save to the cloud drive", L"Send to my phone", L"Add to my collection"));
  EXPECT_THAT(ContextMenu(*Messages::ShowInCombined(message)), IsEmpty());

  CardOf(file).Click(kDownloadLink);
  ASSERT_TRUE(WaitUntilItSays(CardOf(file), kDownloadedText));
  // Brings the message under the pointer before its context menu is opened. The list then starts
  // with the message's entries and goes on with those of the file.
  PlaceBesidePointer(*ControlOf(file).Parent(), 0);
  EXPECT_THAT(ContextMenu(ControlOf(file)),
              ElementsAre(L"Reply", L"Select several", L"Delete", L"Open", L"Open folder",
                          L"Forward", L"Copy", L"Save as", L"Send to", L"Send to my phone",
                          L"Add to my collection", L"Save to the cloud drive"));
  EXPECT_THAT(HoverMenu(*Messages::ShowInCombined(message)), ElementsAre(L"Copy", L"Save as"));
  EXPECT_THAT(ContextMenu(*Messages::ShowInViewer(message)), ElementsAre(L"Open", L"Open folder"));

  // The role alone adds the entry for revoking, and just in the chat: the combined view keeps its
  // two entries.
  The<Groups>().Find(kGroupUin)->roles[kAlice] = GroupRole::Administrator;
  EXPECT_THAT(HoverMenu(ControlOf(file)), Contains(L"Revoke"));
  EXPECT_THAT(HoverMenu(*Messages::ShowInCombined(message)), ElementsAre(L"Copy", L"Save as"));
}

TEST_F(FileActionsTest, ChineseCaptionsGetTheirIdsAndSeparators) {
  The<Resources>().SetText(kOpenLink, L"打开");
  The<Resources>().SetText(kSaveAsLink, L"另存为");
  const auto namesInMenu = [](const SharedFile& file) {
    FileArea(ControlOf(file)).SendMouse(YKMessageId::ContextMenu);
    std::vector<CZQStringW> names;
    for (const Element* entry : The<Desktop>().OpenMenu()->Children()) {
      // Entries without an id are skipped, so the lists hold exactly those that were given one.
      // Submenus are not searched.
      if (!entry->Name().IsEmpty()) names.push_back(entry->Name());
    }
    return names;
  };
  EXPECT_THAT(namesInMenu(Offer(L"absent.bin")), ElementsAre(L"17", L"29"));
  // Two things change before the second reading: a third caption becomes Chinese and the file has
  // a local copy. The longer list is due to both.
  The<Resources>().SetText(L"GroupFileShareDown_DownloadSave", L"发送到");
  EXPECT_THAT(namesInMenu(OfferAndDownload()), ElementsAre(L"1", L"17", L"8", L"29", L"20", L"21"));
}

TEST_F(FileActionsTest, TheHoverMenuStaysWhileThePointerIsNearItsButton) {
  Element& button = MoreButton(ControlOf(Offer()));
  button.SendMouse(YKMessageId::PointerOver);
  Element* menu = The<Desktop>().OpenMenu();
  ASSERT_TRUE(menu);
  // Moves the menu well away from the pointer, so that nothing but the button can keep it open.
  PlaceBesidePointer(*menu, 100);
  // The edge of what counts as near: at a distance of 2 the menu stays for a whole second, at 3 it
  // is gone within 200 ms.
  PlaceBesidePointer(button, 2);
  button.SendMouse(YKMessageId::PointerOver);
  The<Loop>().Advance(1000);
  // The same element as before, so the second hover did not replace the menu.
  EXPECT_EQ(The<Desktop>().OpenMenu(), menu);

  PlaceBesidePointer(button, 3);
  The<Loop>().Advance(200);
  EXPECT_FALSE(The<Desktop>().OpenMenu());
}

TEST_F(FileActionsTest, AClickThatRebuildsTheHoverMenuLeavesItClosingWhenThePointerGoes) {
  Element& button = MoreButton(ControlOf(OfferAndDownload()));
  PlaceBesidePointer(button, 0);
  button.SendMouse(YKMessageId::PointerOver);
  ASSERT_TRUE(button.Click());
  // Fetched after the click, since the click rebuilds the menu and a pointer taken earlier could
  // be stale.
  Element* menu = The<Desktop>().OpenMenu();
  ASSERT_TRUE(menu);
  PlaceBesidePointer(*menu, 100);
  The<Loop>().Advance(1000);
  EXPECT_EQ(The<Desktop>().OpenMenu(), menu);

  PlaceBesidePointer(button, 3);
  The<Loop>().Advance(200);
  EXPECT_FALSE(The<Desktop>().OpenMenu());
}

TEST_F(FileActionsTest, TheMessagesEntriesGoToTheChat) {
  const SharedFile file = Offer();
  PlaceBesidePointer(*ControlOf(file).Parent(), 0);
  for (const LPCWSTR entry : {L"GroupFileShare_MsgReply", L"GroupFileShare_MultiSelect",
                              L"CF_StructMsg_OpePanel_DeleteMsg"}) {
    EXPECT_TRUE(CardOf(file).ChooseFromMenu(entry));
  }
  // A reply reaches the chat as a call of its own, while the other two entries arrive as ids in
  // the order in which they were chosen.
  EXPECT_EQ(The<ChatCommands>().replies.at(0).y, -5);
  EXPECT_THAT(The<ChatCommands>().menuEntriesRun, ElementsAre(L"40010", L"40011"));
}

TEST_F(FileActionsTest, ThePhoneAndTheCollectionAreToldWhichFileItIs) {
  const SharedFile file = OfferAndDownload();
  CardOf(file).ChooseFromMenu(L"ImageTip_Pairlane");
  // Drops what was asked while sending to the phone, so that the check below sees the collection's
  // question alone.
  The<Groups>().groupCodeQuestions.clear();
  CardOf(file).ChooseFromMenu(L"MyCollection_MenuName");
  The<Loop>().RunUntilIdle();
  // The collection takes the code that the host gives under that name.
  EXPECT_THAT(The<Groups>().groupCodeQuestions, ElementsAre(kGroupUin));
  // The question was put with kGroupUin, but the field holds the code that came back for it.
  EXPECT_EQ(The<FileActions>().collected.at(0).GetDWord("dwGroupId"), kGroupCode);

  const Bag sent = The<FileActions>().sentToDevice.at(0);
  EXPECT_EQ(sent.GetString("strFileLocalPath"), Received("data.bin"));
  EXPECT_EQ(sent.GetString("strGroupFilePath"), L"/102//" + file.id);
  EXPECT_EQ(sent.GetDWord("dwSourceGroupID"), kGroupCode);
  // The two blanks at the end are part of the key; without them another name would be looked up.
  EXPECT_EQ(The<FileActions>().collected.at(0).GetBag("Content").GetString("bsFid  "), file.id);
  EXPECT_EQ(The<FileActions>().collectionResults.at(0).x, 400);
}

TEST_F(FileActionsTest, ASaveToTheCloudOpensItsWindowAndOneControlShowsAFailure) {
  const SharedFile file = Offer();
  // A second control for the same file, which could report the failure as well. The single notice
  // counted below shows that one of them does.
  Messages::ShowInCombined(*The<Messages>().Find(file));
  // Fails one answer, so the first round of the loop ends without a page and the second one saves.
  The<Faults>().Fail("cloudtransfer.answer", 1);
  for (const bool saved : {false, true}) {
    CardOf(file).ChooseFromMenu(kSaveToCloudEntry);
    The<Loop>().Advance(1000);
    ASSERT_EQ(CloudPage() != nullptr, saved);
  }
  EXPECT_EQ(The<CloudTransfer>().failureNotices.size(), 1u);
  EXPECT_EQ(The<CloudTransfer>().saved.at(0).name, L"data.bin");
  EXPECT_THAT(The<Groups>().groupCodeQuestions, Contains(kGroupUin));
  EXPECT_TRUE(CloudPage()->Visible());
  EXPECT_EQ(CloudPage()->Url().Find(L"https://cloud.example/group?"), 0);
}

TEST_F(FileActionsTest, AFileThatTheServerRefusedGoesToTheCloudWindowAsItsLocalCopy) {
  const SharedFile file = OfferAndDownload();
  // Puts the control into the refused state by its event, without a refusal from the server. The
  // local copy from the download remains.
  TaskCtrl(ControlOf(file))
      ->FireTaskCtrlEvent(Bag::Create().Set("taskState", TaskState::UploadFailed),
                          GroupShareEventType::StateChange);
  ASSERT_TRUE(CardOf(file).ChooseFromMenu(kSaveToCloudEntry));
  ASSERT_TRUE(CloudPage());
  // The test makes the page's call itself, then gives the plug-in time to hand over the upload.
  CloudPage()->Invoke(L"windowFunctionMounted", {});
  The<Loop>().Advance(1000);

  const auto uploads = CloudPage()->CallsOf(L"PXCLIENT_UploadFiles");
  ASSERT_EQ(uploads.size(), 1u);
  // Find gives the index of the match, so anything from 0 up means that the name is in the
  // argument.
  EXPECT_GE(uploads[0].arguments.at(0).Find(L"data.bin"), 0);
  // The file went up through the page from the disk, and no save was asked of the transfer
  // service.
  EXPECT_THAT(The<CloudTransfer>().saved, IsEmpty());
}

TEST_F(FileActionsTest, CopyingIsReportedOnlyWhenTheClipboardTookTheFile) {
  const MessageCard card = CardOf(OfferAndDownload());
  const HWND other = Util::ChatSession::GetChatSessionMainHWnd(kGroupUin, ChatType::Group);
  // While another window has the clipboard open, the control cannot open it, so the copy fails and
  // must not be reported.
  ASSERT_TRUE(OpenClipboard(other));
  card.ChooseFromMenu(L"GroupFileShare_Copy");
  CloseClipboard();
  EXPECT_EQ(The<Reports>().Count(kCopyReport), 0u);

  card.ChooseFromMenu(L"GroupFileShare_Copy");
  EXPECT_EQ(The<Reports>().Count(kCopyReport), 1u);
  ASSERT_TRUE(OpenClipboard(other));
  wchar_t path[MAX_PATH] = {};
  // The handle belongs to the clipboard: it is read before the clipboard is closed and is not
  // freed here.
  DragQueryFileW(static_cast<HDROP>(GetClipboardData(CF_HDROP)), 0, path, MAX_PATH);
  CloseClipboard();
  EXPECT_EQ(Received("data.bin"), path);
}

TEST_F(FileActionsTest, OnlyALocalCopyThatIsStillThereCanBeDragged) {
  EXPECT_THAT(Drag(Offer(L"absent.bin")), IsEmpty());
  const SharedFile file = OfferAndDownload();
  EXPECT_THAT(Drag(file), ElementsAre(Received("data.bin")));
  std::filesystem::remove(Path("received/data.bin"));
  EXPECT_THAT(Drag(file), IsEmpty());
  // One report for three attempts: neither the file without a copy nor the deleted one counts.
  EXPECT_EQ(The<Reports>().Count(kDragReport), 1u);
}

TEST_F(FileActionsTest, RevokingAnOwnUploadDeletesTheFileAndItsMessage) {
  const MessageCard card(&StartUpload());
  ASSERT_TRUE(WaitUntilItSays(card, kUploadedText));
  The<Dialogs>().AnswerBoxes(IDYES);
  ASSERT_TRUE(card.ChooseFromMenu(L"GroupFileShare_Revoke"));
  The<Loop>().Advance(1000);
  EXPECT_THAT(The<GroupSpace>().Files(), IsEmpty());
  EXPECT_FALSE(card.IsShown());
}

// The chat closes while the delete is out, and its engine goes with it: the server's answer still
// decides. Once the client quits no answer can come, and the revoke ends as done.
TEST_F(FileActionsTest, ARevokeWhoseDeleteIsOutEndsWithTheServersAnswerThoughItsChatCloses) {
  using enum RevokeMessage::Result;
  // An empty result stands for a revoke that has not ended yet.
  const auto outcomes = [] {
    std::vector<std::optional<RevokeMessage::Result>> results;
    for (const Revoke& revoke : The<Revokes>().all) results.push_back(revoke.result);
    return results;
  };
  // Brings one revoke to the point where its delete request is out and unanswered, with the chat
  // closed under the confirming box if asked. An assertion that fails in here leaves the lambda
  // alone, not the test.
  const auto revokeWhileDeleteIsOut = [&](std::optional<int> refusal, bool closeUnderTheBox) {
    // Clears what earlier cases left, as the checks below expect exactly one request and one
    // revoke.
    The<Revokes>().all.clear();
    The<Requests>().all.clear();
    const MessageCard card(&StartUpload());
    ASSERT_TRUE(WaitUntilItSays(card, kUploadedText));
    // Holds the answer back for 10,000 ms, long enough to close the chat and look at the revoke
    // while it is still open.
    The<Requests>().Delay("delete_file_req", 10'000);
    if (refusal) The<Requests>().Refuse("delete_file_req", *refusal);
    The<Dialogs>().onBox = [closeUnderTheBox](const Box&) {
      if (closeUnderTheBox) The<Chats>().Close();
      return IDYES;
    };
    ASSERT_TRUE(card.ChooseFromMenu(L"GroupFileShare_Revoke"));
    // It may wait for the server to confirm the message.
    ASSERT_TRUE(The<Loop>().RunUntil(
        [] { return The<Requests>().Sent("delete_file_req").size() == 1; }, 4000));
    ASSERT_THAT(outcomes(), ElementsAre(std::nullopt));
  };

  const struct {
    std::optional<int> refusal;
    bool closeUnderTheBox;
    RevokeMessage::Result result;
  } cases[] = {
      {{}, false, Done},
      {-121, false, Refused},
      {{}, true, Done},
      {-121, true, Refused},
  };
  for (const auto& [refusal, closeUnderTheBox, result] : cases) {
    revokeWhileDeleteIsOut(refusal, closeUnderTheBox);
    const size_t shared = The<GroupSpace>().Files().size();
    // In the cases with closeUnderTheBox the chat is gone by now, and this second call must do no
    // harm.
    The<Chats>().Close();
    The<Loop>().Advance(5000);
    // Half of the delay has passed, so closing the chat alone must not have settled anything.
    EXPECT_THAT(outcomes(), ElementsAre(std::nullopt));
    The<Loop>().Advance(Requests::kTimeOutMs);
    EXPECT_THAT(outcomes(), ElementsAre(result)) << closeUnderTheBox;
    // Refused files stay behind for the following cases, so the number is compared with the one
    // taken just before and not with a fixed one.
    EXPECT_EQ(The<GroupSpace>().Files().size(), refusal ? shared : shared - 1);
    // The next case uploads from a chat again.
    The<Chats>().Open();
  }

  revokeWhileDeleteIsOut({}, false);
  Quit();
  EXPECT_THAT(outcomes(), ElementsAre(Done));
}

TEST_F(FileActionsTest, TheChatMayCloseUnderAMenuOrABox) {
  const SharedFile file = OfferAndDownload();
  The<Loop>().Advance(1000);
  MoreButton(ControlOf(file)).SendMouse(YKMessageId::PointerOver);
  The<Chats>().Close();
  // The menu is a window of its own, yet it must go with the chat whose control opened it.
  EXPECT_FALSE(The<Desktop>().OpenMenu());

  // Lets the user revoke a file that someone else offered, which the last step needs.
  The<Groups>().Find(kGroupUin)->roles[kAlice] = GroupRole::Administrator;
  // Nothing of the test's holds the control while the entry's box is up.
  const auto chooseAndClose = [&](LPCWSTR entryKey, int answer) {
    // Closes the chat from within the box and then answers it, so the entry's handler carries on
    // after its control has gone.
    The<Dialogs>().onBox = [answer](const Box&) {
      The<Chats>().Close();
      return answer;
    };
    FileArea(ControlOf(file)).SendMouse(YKMessageId::ContextMenu);
    The<Desktop>().OpenMenu()->FindVisibleText(Text(entryKey))->Click();
    EXPECT_FALSE(The<Chats>().Window());
    // The work that the answer started has to finish with no chat open; it is reopened afterwards
    // for the next entry.
    The<Loop>().Advance(1000);
    The<Chats>().Open();
  };
  The<Chats>().Open();
  // With the local copy gone, the open entry raises the box that offers a new download.
  std::filesystem::remove(Path("received/data.bin"));
  chooseAndClose(kOpenLink, kFirstCustomButton);
  EXPECT_TRUE(HaveSameBytes(Path("source"), Path("received/data.bin")));
  chooseAndClose(L"GroupFileShare_Revoke", IDYES);
  EXPECT_THAT(The<GroupSpace>().Files(), IsEmpty());
}

}  // namespace
