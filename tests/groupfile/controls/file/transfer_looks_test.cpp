// Real transfers drive the control from its first look to its last.
#include "devhost/services/requests.h"
#include "host/plugin_classes.h"
#include "tests/groupfile/controls/file/file_control_test.h"

namespace {

// Runs uploads and downloads against the fake server and checks the card's line at every stage,
// through pause, cancel, refusal and restart. Slow rates and held confirmations stretch stages
// that would otherwise pass too quickly to see. Where a state is hard to reach with a real
// transfer, a test fires the event at the control itself, as the deleted file, speed and verdict
// tests do. The last tests cover which broadcast events the control accepts and its own use count.
class TransferLooksTest : public FileControlTest {
 protected:
  void OnLogIn() override {
    FileControlTest::OnLogIn();
    // A quarter of the file at a time keeps transfers running long enough for clicks at 20 or 40
    // percent. Set after the base has logged in and before a test starts its first transfer.
    The<Uploader>().rate = The<Downloader>().rate = kFileSize / 4;
  }

  static bool ActionsEnabled(const Message& message) {
    // Starts as FALSE, so a query that fails without setting it reads as disabled.
    BOOL enabled = FALSE;
    Query<IWBRichAction>(message.Control()->Owner())->QueryActionEnabled(&enabled);
    return enabled;
  }
  // Goes straight to the control, so no transfer needs to be running and the state need not follow
  // from the last one.
  static HRESULT ChangeState(Element& control, TaskState state, const Bag& event = Bag::Create()) {
    return TaskCtrl(control)->FireTaskCtrlEvent(event.Set("taskState", state),
                                                GroupShareEventType::StateChange);
  }
};

TEST_F(TransferLooksTest, AnUploadIsShownThroughAPauseToItsEndAndInALaterRun) {
  // Keeps the finished upload unconfirmed, so that the test can tell "uploaded" from "confirmed".
  // The message's actions become available only with the latter.
  The<Messages>().holdConfirmations = true;
  The<Hasher>().rate = kFileSize;
  {
    const Message& message = StartUpload();
    const MessageCard card(&message);
    EXPECT_EQ(card.Line(), L"mine.bin (400KB)  Checking:0%  <Cancel>");
    // While the file is still being checked, the server has not given it a path.
    EXPECT_EQ(RemotePathOf(*message.Control()), L"");

    // Checking offers only Cancel, so the Pause link marks the start of the upload proper.
    ASSERT_TRUE(The<Loop>().RunUntil([&] { return card.Offers(kPauseLink); }));
    ASSERT_TRUE(WaitForPercent(card, 40));
    EXPECT_EQ(card.State().Left(9), L"Uploading");
    ASSERT_TRUE(card.Click(kPauseLink));
    const int paused = card.Percent();
    // Far longer than the rest of the upload would need; the unchanged percentage shows that
    // nothing went on behind the pause.
    The<Loop>().Advance(10'000);
    EXPECT_TRUE(card.Says(L"GroupFileShare_Tip_UploadPaused"));
    EXPECT_EQ(card.Percent(), paused);
    EXPECT_FALSE(ActionsEnabled(message));

    ASSERT_TRUE(card.Click(kContinueLink));
    ASSERT_TRUE(WaitUntilItSays(card, kUploadedText));
    EXPECT_EQ(card.Line(), L"mine.bin (400KB)  Uploaded  <Open> <Open folder> <Forward>");
    The<Loop>().Advance(1000);
    EXPECT_FALSE(ActionsEnabled(message));
    // The second before this changed nothing; it is the confirmation that enables the actions, not
    // time.
    The<Messages>().Confirm(The<GroupSpace>().Files().at(0));
    EXPECT_TRUE(ActionsEnabled(message));
  }

  Restart(kAlice);
  ASSERT_TRUE(CardOf(The<GroupSpace>().Files().at(0)).Click(kOpenLink));
  // The control remembers where the upload came from: the file opens from its original place, not
  // from the received files.
  EXPECT_THAT(The<FileActions>().opened, ElementsAre(CZQStringW(Path("mine.bin").native())));
}

TEST_F(TransferLooksTest, ADownloadIsShownThroughAPauseToItsEndAndInALaterRunOfItsUser) {
  const SharedFile file = Offer();
  {
    const MessageCard card = CardOf(file);
    EXPECT_EQ(card.Line(), L"data.bin (400KB)  <Download> <Save as> <Forward>");
    // Below, three users' runs follow from this download. Alice's shows it as done, Carol's offers
    // it anew, and Alice's does so again once the file is deleted. Both the user's own record and
    // the file on disk are needed.
    ASSERT_TRUE(card.Click(kDownloadLink));
    ASSERT_TRUE(WaitForPercent(card, 40));
    EXPECT_EQ(card.State().Left(11), L"Downloading");
    EXPECT_THAT(card.Links(), ElementsAre(L"Pause", L"Cancel"));

    // The second pause comes before the download is under way again.
    for (const LPCWSTR link : {kPauseLink, kContinueLink, kPauseLink})
      ASSERT_TRUE(card.Click(link));
    The<Loop>().Advance(10'000);
    EXPECT_TRUE(card.Says(L"GroupFileShare_Tip_DownloadPaused"));

    ASSERT_TRUE(card.Click(kContinueLink));
    ASSERT_TRUE(WaitUntilItSays(card, kDownloadedText));
    EXPECT_TRUE(HaveSameBytes(Path("source"), Path("received/data.bin")));
  }

  Restart(kAlice);
  EXPECT_EQ(CardOf(file).Line(), L"data.bin (400KB)  Downloaded  <Open> <Open folder> <Forward>");
  Restart(kCarol);
  EXPECT_TRUE(CardOf(file).Offers(kDownloadLink));
  // Removed while Carol is logged in, so Alice's next run can learn of it only by looking at the
  // disk.
  std::filesystem::remove(Path("received/data.bin"));
  Restart(kAlice);
  EXPECT_EQ(CardOf(file).Line(), L"data.bin (400KB)  <Download> <Save as> <Forward>");
}

TEST_F(TransferLooksTest, CancelEndsAnUploadAlsoWhileItWaitsForTheServer) {
  // The answer comes after the user has cancelled. The 20 seconds below run well past it, so a
  // late answer that revived the upload or left a file in the group would show.
  The<Requests>().Delay("upload_file_req", 5000);
  const MessageCard card(&StartUpload());
  The<Loop>().Advance(1000);

  ASSERT_TRUE(card.Click(kCancelLink));
  The<Loop>().Advance(20'000);
  EXPECT_EQ(card.Line(), L"mine.bin (400KB)  Upload cancelled");
  EXPECT_THAT(The<GroupSpace>().Files(), IsEmpty());
  EXPECT_THAT(The<FileActions>().shownInFolder, IsEmpty());
}

TEST_F(TransferLooksTest, ACancelledDownloadIsOfferedAgain) {
  const MessageCard card = CardOf(Offer());
  card.Click(kDownloadLink);
  ASSERT_TRUE(WaitForPercent(card, 20));
  ASSERT_TRUE(card.Click(kCancelLink));
  The<Loop>().Advance(1000);
  // Unlike a cancelled upload, which ends with its own text and no links, a cancelled download
  // returns to its first look, and the click below must work as if nothing had happened.
  EXPECT_EQ(card.Line(), L"data.bin (400KB)  <Download> <Save as> <Forward>");

  card.Click(kDownloadLink);
  EXPECT_TRUE(WaitUntilItSays(card, kDownloadedText));
}

TEST_F(TransferLooksTest, ACancelledDownloadForgetsTheEarlierCopyButLeavesItOnDisk) {
  const SharedFile file = OfferAndDownload();
  The<Loop>().Advance(1000);
  // The answer has to be ready before the menu opens the dialog. The second copy goes elsewhere,
  // so the first stays untouched on disk.
  The<Dialogs>().ChooseFiles({Path("second.bin")});
  ASSERT_TRUE(CardOf(file).ChooseFromMenu(kSaveAsLink));
  ASSERT_TRUE(WaitForPercent(CardOf(file), 20));
  ASSERT_TRUE(CardOf(file).Click(kCancelLink));
  The<Loop>().Advance(1000);

  Restart(kAlice);
  // The file is offered for download although the earlier copy is still there, as the next line
  // shows: cancelling clears the record, not the file.
  EXPECT_TRUE(CardOf(file).Offers(kDownloadLink));
  EXPECT_TRUE(HaveSameBytes(Path("source"), Path("received/data.bin")));
}

TEST_F(TransferLooksTest, EachRefusalOfAnUploadIsShownWithoutALink) {
  // The first three codes have texts of their own; the others share the general one. None leaves a
  // link, so a refused upload cannot be tried again from its message.
  const std::pair<int, LPCWSTR> kCases[] = {
      {-119, L"GroupFileShare_UploadFailed_AdminOnly"},
      {-402, L"GroupFileShare_UploadFailed_FilesCountLimit"},
      {-138, L"GroupFileShare_UploadFailed_be_ban"},
      {-140, L"GroupFileShare_UploadFailed"},
      {-143, L"GroupFileShare_UploadFailed"},
      {-15, L"GroupFileShare_UploadFailed"},
  };
  for (const auto& [code, textKey] : kCases) {
    SCOPED_TRACE(code);
    // Set before the upload starts, as the request may go out at once. Naming each file after its
    // code keeps the uploads apart.
    The<Requests>().Refuse("upload_file_req", code);
    const MessageCard card(&StartUpload(std::to_string(code)));
    EXPECT_TRUE(WaitUntilItSays(card, textKey));
    EXPECT_THAT(card.Links(), IsEmpty());
  }
}

TEST_F(TransferLooksTest, AFailedDownloadCanBeTriedAgainUnlessTheFileIsGone) {
  for (const int code : {-15, -144, -103}) {
    SCOPED_TRACE(code);
    The<Requests>().Refuse("download_file_req", code);
    const MessageCard card = CardOf(Offer(std::to_wstring(code)));
    card.Click(kDownloadLink);
    ASSERT_TRUE(WaitUntilItSays(card, L"GroupFileShareDown_DownloadFail"));
    The<Loop>().Advance(1000);

    EXPECT_FALSE(card.Offers(kDownloadLink));
    // Click returns false if the link is missing, which is right only for -103. For that code the
    // wait below must fail as well. For the others the retry succeeds, as the refusal holds for
    // one request only.
    ASSERT_EQ(card.Click(L"GroupFileShareDown_ReDownload"), code != -103);
    EXPECT_EQ(WaitUntilItSays(card, kDownloadedText), code != -103);
  }
  // Trying again must not ask where to save the file or what to do with an earlier one.
  EXPECT_THAT(The<Dialogs>().fileQuestions, IsEmpty());
}

TEST_F(TransferLooksTest, ADeletedFileIsToldOnceEvenIfTheChatClosesUnderTheBox) {
  const auto deleted = [] { return Bag::Create().Set("errorCode", 7); };
  const SharedFile file = Offer();
  // The same failure arrives twice, but only the first may open a box.
  for (int i = 0; i < 2; ++i) ChangeState(ControlOf(file), TaskState::DownloadFailed, deleted());
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"SharedFileDeleted")));
  EXPECT_EQ(CardOf(file).Line(), L"data.bin (400KB)  Download cancelled  <Forward>");

  // Closes the chat from within the box, that is, in the middle of the control's handling of the
  // event.
  The<Dialogs>().onBox = [](const Box&) {
    The<Chats>().Close();
    return IDOK;
  };
  // Deliberately a raw pointer: the reference from TaskCtrl ends with this statement. Holding it
  // would keep the control alive and hide a failure. Once the chat is closed, the control itself
  // has to last until the call returns.
  IGroupFileTaskCtrl* unheld = TaskCtrl(ControlOf(Offer(L"other.bin")));
  EXPECT_HR(unheld->FireTaskCtrlEvent(deleted().Set("taskState", TaskState::DownloadFailed),
                                      GroupShareEventType::StateChange),
            S_OK);
  EXPECT_FALSE(The<Chats>().Window());
}

TEST_F(TransferLooksTest, TheViewerShowsAnUploadAsItStandsNow) {
  The<Hasher>().rate = kFileSize;
  const auto lineInViewer = [](const Message& message) {
    return MessageCard(Messages::ShowInViewer(message)).Line();
  };
  // Refuses the first upload only; the next two run normally.
  The<Requests>().Refuse("upload_file_req", -140);
  const Message& refused = StartUpload("a.bin");
  The<Loop>().Advance(2000);
  EXPECT_EQ(lineInViewer(refused), L"a.bin (400KB)  The upload failed.");

  The<Messages>().holdConfirmations = true;
  const Message& running = StartUpload("b.bin");
  The<Loop>().Advance(2000);
  EXPECT_EQ(lineInViewer(running), L"b.bin (400KB)  Checking:0%  <Cancel>");
  The<Loop>().Advance(10'000);
  // The viewer's line has no Forward link, unlike the chat's line for a finished upload.
  EXPECT_EQ(lineInViewer(running), L"b.bin (400KB)  Uploaded  <Open> <Open folder>");

  const Message& stopped = StartUpload("c.bin");
  The<Loop>().Advance(2000);
  ASSERT_TRUE(MessageCard(&stopped).Click(kPauseLink));
  // The viewer does not show the pause: a paused upload reads like one still being checked.
  // Cancelling it in the chat does show up there.
  EXPECT_EQ(lineInViewer(stopped), L"c.bin (400KB)  Checking:0%  <Cancel>");
  ASSERT_TRUE(MessageCard(&stopped).Click(kCancelLink));
  EXPECT_EQ(lineInViewer(stopped), L"c.bin (400KB)  Upload cancelled");
}

TEST_F(TransferLooksTest, SpeedCountsInThousandsAndAThumbnailsProgressIsNotTheFiles) {
  const SharedFile file = Offer();
  const auto progress = [](DWORD speed, uint64_t done) {
    return Bag::Create().Set("speed", speed).Set("completeSize", done).Set("fileSize", 1000);
  };
  // 999,000 bytes are 999.0 KB, where steps of 1024 would give 975.6. 499 of 1000 is 49.9 percent
  // and is cut to 49, not rounded to 50.
  ChangeState(ControlOf(file), TaskState::Downloading, progress(999'000, 499));
  EXPECT_EQ(CardOf(file).State(), L"Downloading, 999.0 KB/s");
  EXPECT_EQ(CardOf(file).Percent(), 49);
  // More done than the file holds stops at 100. Multiplying this count by 100 would also overflow
  // 64 bits.
  ChangeState(ControlOf(file), TaskState::Uploading, progress(1'500'000, UINT64_MAX));
  EXPECT_EQ(CardOf(file).State(), L"Uploading, 1.5 MB/s");
  EXPECT_EQ(CardOf(file).Percent(), 100);

  const SharedFile other = Offer(L"other.bin");
  // Marked as a thumbnail's, neither the start nor the failure may touch the file's line, which
  // keeps its first look.
  const Bag thumbnail = progress(1, 1).Set("thumbnail", true);
  TaskCtrl(ControlOf(other))->FireTaskCtrlEvent(thumbnail, GroupShareEventType::StartProgress);
  ChangeState(ControlOf(other), TaskState::DownloadFailed, thumbnail);
  EXPECT_EQ(CardOf(other).Line(), L"other.bin (400KB)  <Download> <Save as> <Forward>");
}

TEST_F(TransferLooksTest, OnlyABadSecurityVerdictIsShown) {
  const std::pair<int, CZQStringW> kCases[] = {
      {2, L""},
      {1, Text(L"NewShare_IM_Center_Check_Danger")},
      {3, Text(L"NewShare_Safe_Platform_Check_Failed")},
      {6, Text(L"NewShare_IM_Center_Check_Sensitive_Words")},
  };
  const SharedFile file = Offer();
  // All verdicts go to the same control, so each text must replace the one before it.
  for (const auto& [verdict, text] : kCases) {
    TaskCtrl(ControlOf(file))
        ->FireTaskCtrlEvent(Bag::Create().Set("securityAttri", verdict),
                            GroupShareEventType::SecurityStateChange);
    EXPECT_EQ(CardOf(file).State(), text);
  }
}

TEST_F(TransferLooksTest, ItFollowsOnlyTheProxyWithItsOwnKey) {
  const SharedFile file = Offer();
  // The key is the sum of the message's time and random number, kept to 32 bits.
  const DWORD key = file.time + file.random;
  const auto tell = [](DWORD eventKey, TaskCtrlEventSource source) {
    The<Core>().Notify(&IGroupShareExt::OnGroupTaskCtrlEvent, eventKey, source, Bag::Create(),
                       GroupShareEventType::StartProgress);
  };
  // Notify reaches every listener, so the control has to filter. One call has a wrong key and the
  // next a wrong source; only the third, with both right, may change the text.
  tell(key + 1, TaskCtrlEventSource::PicFileProxy);
  tell(key, TaskCtrlEventSource::NormalCtrl);
  EXPECT_EQ(CardOf(file).State(), L"");
  tell(key, TaskCtrlEventSource::PicFileProxy);
  EXPECT_EQ(CardOf(file).State(), L"Downloading, 100.0 KB/s");
}

TEST_F(TransferLooksTest, TheUseCountDoesNotFreeTheControl) {
  // Each call returns the count from before its change: 1 going to 2, 2 going to 1, then 1 going
  // to 0. The braces guarantee this order from left to right. At zero the control must still
  // answer the calls below, as its life hangs on the COM reference held here.
  const auto ctrl = The<Plugin>().Create<IGroupFileTaskCtrl>(CLSID_CGroupFileTaskCtrl);
  EXPECT_THAT((std::array{ctrl->AddRefCtrl(), ctrl->ReleaseCtrl(), ctrl->ReleaseCtrl()}),
              ElementsAre(1, 2, 1));
  // Fails without a bag but leaves the control usable: events are accepted even before it is
  // created, and the second Create succeeds.
  EXPECT_HR(ctrl->Create(nullptr, nullptr), E_FAIL);
  EXPECT_HR(ctrl->FireTaskCtrlEvent(Bag::Create(), GroupShareEventType::StartProgress), S_OK);
  EXPECT_HR(ctrl->Create(nullptr, Bag::Create()), S_OK);
}

}  // namespace
