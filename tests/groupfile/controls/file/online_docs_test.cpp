// From a group file's control to online documents.
#include "devhost/services/online_docs.h"

#include "devhost/libs/log.h"
#include "devhost/services/documents.h"
#include "tests/groupfile/controls/file/file_control_test.h"

namespace {

// Follows a document from its link in the chat to the online services: import for editing or
// discussion, preview, and opening by the user's choice. The fake host's settings decide which
// link a new offer gets, and its lists of requests, previews and opened URLs show what a click led
// to. Faults and withdrawn services stand for a host that fails. As imports and previews take
// time, most tests click first and then advance the clock; clicks in between must not start the
// same work twice.
constexpr wchar_t kEditLink[] = L"IDS_DOCIMPORT_ONLINE_EDIT";
constexpr wchar_t kDiscussLink[] = L"IDS_FTRC_QuorvexDocs_Discuss";
constexpr wchar_t kPreviewLink[] = L"IDS_FTRC_ONLINE_PREVIEW";

class OnlineDocsTest : public FileControlTest {
 protected:
  static OnlineDocs& Docs() { return The<OnlineDocs>(); }

  // As when the user selects another tab and comes back.
  static void ShowChatAgain() {
    for (const bool hidden : {true, false}) The<Chats>().Window()->Find(L"ChatView")->Hide(hidden);
  }
  // The tip hangs on the window, not on the message, and is taken to be its last child if that is
  // an image. Otherwise the result is null, so check it before use.
  static Element* GuideTip() {
    Element* last = The<Chats>().Window()->Children().back();
    return last->Kind() == L"image" ? last : nullptr;
  }
};

TEST_F(OnlineDocsTest, TheHostChoosesTheLinkAndAFileAtTheLimitHasNoPreview) {
  // Makes a new offer on each call, so the link reflects the settings of that moment. The
  // upper-case ending must count as a document too.
  const auto lastLink = [this] { return CardOf(Offer(L"Plan.DOCX")).Links().back(); };
  EXPECT_EQ(lastLink(), Text(kEditLink));
  Docs().discussEnabled = true;
  EXPECT_EQ(lastLink(), Text(kDiscussLink));

  Docs().discussEnabled = Docs().editEnabled = false;
  Docs().previewSizeLimit = kFileSize + 1;
  EXPECT_TRUE(CardOf(Offer(L"plan.docx")).Offers(kPreviewLink));
  // The limit is exclusive: a file of exactly this size gets no preview, while one byte more room,
  // as above, allows it.
  Docs().previewSizeLimit = kFileSize;
  EXPECT_FALSE(CardOf(Offer(L"plan.docx")).Offers(kPreviewLink));
}

TEST_F(OnlineDocsTest, EditingImportsTheFileOnceAtATimeAndOpensTheDocument) {
  const MessageCard card = CardOf(Offer(L"plan.docx"));
  // Running until idle does not move the clock on, so the second click meets an import still under
  // way.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(card.Click(kEditLink));
    The<Loop>().RunUntilIdle();
  }
  The<Loop>().Advance(2000);
  ASSERT_EQ(Docs().openedUrls.size(), 1u);
  EXPECT_TRUE(HaveSameBytes(Path("source"), Documents::FileOf(Docs().openedUrls[0])));

  The<Faults>().Fail("docs.convert");
  card.Click(kEditLink);
  The<Loop>().Advance(2000);
  // Two requests in all: one for the first two clicks together and one for this failed try. The
  // failure opens nothing, so the URLs stay at one.
  EXPECT_EQ(The<Documents>().requests.size(), 2u);
  EXPECT_EQ(Docs().openedUrls.size(), 1u);
}

TEST_F(OnlineDocsTest, AFileOnAnUnknownBusIsNotImported) {
  const Message& message =
      Receive(Messages::Describe({.name = L"a.docx", .busId = 103, .id = L"x"}));
  ASSERT_TRUE(MessageCard(&message).Click(kEditLink));
  EXPECT_THAT(The<Documents>().requests, IsEmpty());
  EXPECT_TRUE(The<Log>().Contains(L"DocImport.UI: unsupported biz id"));
}

TEST_F(OnlineDocsTest, ADiscussionGoesOnUnlessDeclinedEvenIfTheChatCloses) {
  Docs().discussEnabled = true;
  const SharedFile file = Offer(L"plan.docx");
  // The second custom button is the one that declines.
  The<Dialogs>().AnswerBoxes(kSecondCustomButton);
  ASSERT_TRUE(CardOf(file).Click(kDiscussLink));
  EXPECT_THAT(The<Documents>().requests, IsEmpty());

  // Closes the chat while the question is still open. IDCANCEL is not the declining button, so the
  // import must go on without its window.
  The<Dialogs>().onBox = [](const Box&) {
    The<Chats>().Close();
    return IDCANCEL;
  };
  ControlOf(file).FindVisibleText(Text(kDiscussLink))->Click();
  The<Loop>().Advance(2000);
  EXPECT_TRUE(The<Documents>().requests.at(0).GetBool("bDocDiscuss"));
}

TEST_F(OnlineDocsTest, APreviewIsAskedForOnceAtATimeAndAgainAfterOneThatNeverStarted) {
  Docs().editEnabled = false;
  const SharedFile file = Offer(L"plan.docx");
  // With the service gone, this click starts nothing, and it must not leave the file marked as
  // being opened.
  The<Core>().Withdraw(__uuidof(IOnlinePreviewService));
  CardOf(file).Click(kPreviewLink);
  The<Core>().Offer(__uuidof(IOnlinePreviewService), static_cast<IOnlinePreviewService*>(&Docs()));
  The<Faults>().Fail("docs.preview", 1);

  // The first click meets the single fault, the second starts the preview, and the third finds it
  // running and only shows the tip.
  for (int i = 0; i < 3; ++i) CardOf(file).Click(kPreviewLink);
  ASSERT_EQ(Docs().previews.size(), 1u);
  EXPECT_EQ(Docs().previews[0].GetString("bsFileID"), L"//" + file.id);
  EXPECT_THAT(The<Chats>().tips, ElementsAre(L"plan.docx is being opened. Please wait."));

  The<Loop>().Advance(OnlineDocs::kPreparationMs);
  CardOf(file).Click(kPreviewLink);
  EXPECT_EQ(Docs().previews.size(), 2u);
}

TEST_F(OnlineDocsTest, ADocumentOpensTheWayThatTheUserHasChosen) {
  const MessageCard card = CardOf(OfferAndDownload(L"plan.docx"));
  // A second document in the chat, which must neither open nor report a failure when the first one
  // does.
  Offer(L"bystander.docx");
  const auto openAndWait = [&](uint64_t ms) {
    card.Click(kOpenLink);
    The<Loop>().Advance(ms);
  };
  Docs().openType = DocxOpenType::Local;
  openAndWait(1);
  EXPECT_THAT(The<FileActions>().opened, ElementsAre(Received("plan.docx")));

  // Only a user who has waited for more than three seconds gets a second preview.
  Docs().openType = DocxOpenType::Online;
  The<Faults>().Fail("docs.render");
  // The next click comes at exactly 3000 ms, which is not more than three seconds, so it is
  // ignored. The one after comes at 4000 ms and counts, so the ignored click did not restart the
  // wait.
  openAndWait(3000);
  openAndWait(1000);
  EXPECT_EQ(Docs().previews.size(), 1u);
  openAndWait(OnlineDocs::kPreparationMs + 1);
  EXPECT_EQ(Docs().previews.size(), 2u);
  EXPECT_THAT(Docs().failureTips, ElementsAre(L"plan.docx"));
}

TEST_F(OnlineDocsTest, WithoutTheHostsChoiceADocumentOpensAsAnyFileDoes) {
  const MessageCard card = CardOf(OfferAndDownload(L"plan.docx"));
  Docs().openType = DocxOpenType::Online;
  // The order matters: the fault passes after one use, but the withdrawn service is not offered
  // again, so that case comes last.
  const std::pair<LPCSTR, std::function<void()>> cases[] = {
      {"the host refuses to ask", [] { The<Faults>().Fail("docs.openType", 1); }},
      {"the host cannot ask", [] { The<Core>().Withdraw(__uuidof(IDocxOpenTypeService)); }}};
  for (const auto& [why, arrange] : cases) {
    SCOPED_TRACE(why);
    // Otherwise the first case's file would still be in the list, and the check for exactly one
    // would fail.
    The<FileActions>().opened.clear();
    arrange();
    card.Click(kOpenLink);
    The<Loop>().Advance(1);
    EXPECT_THAT(The<FileActions>().opened, ElementsAre(Received("plan.docx")));
    EXPECT_THAT(Docs().previews, IsEmpty());
  }
}

TEST_F(OnlineDocsTest, TheGuideTipFollowsItsLinkForFifteenSeconds) {
  const SharedFile file = Offer(L"plan.docx");
  Element& frame = *ControlOf(file).Parent();
  ShowChatAgain();
  ASSERT_TRUE(GuideTip() && GuideTip()->Visible());

  // Moves the message as scrolling would; the tip must take over its top edge the next time the
  // chat is shown.
  frame.Place({0, 100, 800, 240});
  ShowChatAgain();
  EXPECT_EQ(GuideTip()->Rect().top, 100);
  EXPECT_THAT(Docs().scenes, ElementsAre(DocScene::EditLinkShown));
  // One pixel above the top edge is enough to hide the tip, though it still exists.
  frame.Place({0, -1, 800, 139});
  ShowChatAgain();
  EXPECT_FALSE(GuideTip()->Visible());

  The<Loop>().Advance(15'000);
  ShowChatAgain();
  EXPECT_FALSE(GuideTip());
  EXPECT_EQ(Docs().scenes.size(), 2u);
}

// Since the tip is the window's child, it does not vanish along with the message's elements and
// has to be removed separately.
TEST_F(OnlineDocsTest, TheGuideTipGoesWithItsMessage) {
  const SharedFile file = Offer(L"plan.docx");
  ShowChatAgain();
  ASSERT_TRUE(GuideTip());
  The<GroupSpace>().Remove(file);
  The<Messages>().RemoveRevoked();
  EXPECT_FALSE(GuideTip());
}

}  // namespace
