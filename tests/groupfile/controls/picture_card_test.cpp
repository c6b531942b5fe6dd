// The card of another member's picture.
#include "devhost/app/pictures.h"
#include "devhost/libs/bags.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/account.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/picture_viewer.h"
#include "devhost/services/pictures/thumbnails.h"
#include "devhost/services/reports.h"
#include "devhost/services/transfer/task_events.h"
#include "devhost/services/transfer/transfers.h"
#include "host/group_share.h"
#include "tests/support/host_test.h"

namespace {

namespace fs = std::filesystem;

// Shares real files of noise in the group and works the picture card as a user does, with clicks
// and drags. The results are read from the recorded task events, the picture viewer and the cache
// folder. Nothing is downloaded until the loop runs, so the helpers that wait are part of each
// scenario.
class PictureCardTest : public PluginTest {
 protected:
  SharedFile Share(SharedFile file = {.name = L"cat.png"}) {
    return The<GroupSpace>().Share(WriteNoise(Source(), 20 * kKiB), std::move(file)).value();
  }
  // Opens the chat, which shows every file of the group.
  static Element& CardOf(const SharedFile& file) {
    The<Chats>().Open();
    return *PictureCard(*The<Messages>().Find(file));
  }

  fs::path Source() const { return Path(L"source"); }
  static fs::path Cache() { return PlainPath(L"UserDataImage:Group\\thumbnail"); }
  static const std::vector<fs::path>& Viewed() { return The<PictureViewer>().opened; }
  static size_t Tasks() { return The<TaskEvents>().OfType(GroupShareEventType::NewTask).size(); }
  // The download is asked for on a later turn of the loop.
  static void Click(Element& card) {
    // Without running the loop, a test that counts tasks straight after a click would look too
    // early.
    card.Click();
    The<Loop>().RunUntilIdle();
  }
  static bool AwaitViewer() {
    return The<Loop>().RunUntil([] { return !Viewed().empty(); });
  }

  // Asks the card what it would drag. The card hands over both COM pointers with a reference, so
  // they are adopted here and released at the end of the scope. An empty list means that there is
  // no file to drop yet.
  static std::vector<CZQStringW> Drag(Element& card) {
    YKDragBeginMessage drag{{{YKMessageId::DragBegin}}};
    card.Send(drag);
    const auto source = CComPtr<IDropSource>::Adopt(drag.dropSource);
    const auto data = CComPtr<IDataObject>::Adopt(drag.dataObject);
    EXPECT_EQ(drag.allowed, drag.supplied);
    return DroppedFiles(data);
  }
};

// The second click comes while the first download is still under way and must join it, hence a
// single task. The cached copy lies in a folder of its own, named after the file's id.
TEST_F(PictureCardTest, TheFirstClickDownloadsOnceAndLaterOnesOpenTheCachedPicture) {
  const SharedFile file = Share();
  Element& card = CardOf(file);
  EXPECT_TRUE(card.FindVisibleText(L"cat.png"));
  EXPECT_THAT(Drag(card), IsEmpty());

  Click(card);
  Click(card);
  ASSERT_TRUE(AwaitViewer());
  EXPECT_TRUE(HaveSameBytes(Viewed().front(), Source()));
  EXPECT_THAT(FilesUnder(Cache()), ElementsAre(file.id + L"Original\\cat.png"));
  EXPECT_EQ(Tasks(), 1u);
  EXPECT_THAT(The<Dialogs>().boxes, IsEmpty());

  // The restart also empties the recorded events and viewed pictures, so the counts below belong
  // to the new session. One viewed picture and no task show that the copy on disk was found again.
  Restart(kAlice);
  Click(CardOf(file));
  EXPECT_EQ(Viewed().size(), 1u);
  EXPECT_EQ(Tasks(), 0u);
  const auto dragged = Drag(CardOf(file));
  ASSERT_EQ(dragged.size(), 1u);
  EXPECT_TRUE(HaveSameBytes(dragged.front().View(), Source()));
  EXPECT_EQ(The<Reports>().Count(0x8009137), 1u);
}

// The first look at the card only starts the fetch; the picture is there after the loop has run.
// When the chat is opened again, the same path must be present without another turn of the loop.
TEST_F(PictureCardTest, TheThumbnailComesLaterAndThenAtOnce) {
  const SharedFile file = Share();
  EXPECT_EQ(ThumbnailOf(CardOf(file)), L"");
  The<Loop>().RunUntilIdle();
  const CZQStringW thumbnail = ThumbnailOf(CardOf(file));
  EXPECT_EQ(ReadBytes(thumbnail.View()), ReadBytes(Source()).substr(0, Thumbnails::kSize));

  The<Chats>().Close();
  EXPECT_EQ(ThumbnailOf(CardOf(file)), thumbnail);
}

// Two refusals come first, one for being offline and one for a full disk, and neither may create a
// task. Then one start fails and ends in TaskAbort. The last click has to succeed, so no failure
// may leave the card believing that a download is running.
TEST_F(PictureCardTest, ARefusedOrFailedDownloadLeavesTheCardAlive) {
  Element& card = CardOf(Share());
  The<Account>().SetOnline(false);
  Click(card);
  The<Account>().SetOnline(true);
  The<FileSystem>().SetFreeSpace(1);
  Click(card);
  The<FileSystem>().SetFreeSpace(std::nullopt);
  EXPECT_THAT(The<Dialogs>().boxes,
              Contains(testing::Field(&Box::text, Text(L"Tip_NotEnoughSize"))));
  ASSERT_EQ(Tasks(), 0u);

  The<Faults>().Fail("download.start", 1);
  Click(card);
  The<Loop>().Advance(1000);
  ASSERT_EQ(The<TaskEvents>().OfType(GroupShareEventType::TaskAbort).size(), 1u);

  Click(card);
  EXPECT_TRUE(AwaitViewer());
}

TEST_F(PictureCardTest, ACancelledDownloadLeavesTheCardAlive) {
  // The slow rate keeps the 20 KiB file unfinished while the clock moves by 1000, so that there is
  // still a running task to cancel.
  The<Downloader>().rate = 4 * kKiB;
  Element& card = CardOf(Share());
  Click(card);
  The<Loop>().Advance(1000);
  const Bag task = The<TaskEvents>().OfType(GroupShareEventType::NewTask).at(0);
  Util::GroupShare::CancelTask(kGroupUin, task.GetDWord("taskId"));
  The<Loop>().Advance(1000);
  ASSERT_THAT(Viewed(), IsEmpty());

  Click(card);
  EXPECT_TRUE(AwaitViewer());
}

// Nor, with a long file path, make the cache's path one that no program could open.
TEST_F(PictureCardTest, TheSenderCannotChooseWhereThePictureGoesNorWhatItIs) {
  // With the slash this is 231 characters before the file id is added. Used as a folder name below
  // the cache, it would leave no room under MAX_PATH, which is 260.
  const std::wstring longPath = L"/" + std::wstring(230, L'p');
  const struct {
    LPCWSTR title;
    LPCWSTR pathPrefix;
    LPCWSTR name;
  } cases[] = {{L"..\\..\\..\\x.exe", L"", L"x.exe.png"},
               {L"x.exe", L"/../../..", L"x.exe.png"},
               {L"x.exe", L"\\a\\b", L"x.exe.png"},
               {L"x.exe", L"C:", L"x.exe.png"},
               {L"x.PNG", L"", L"x.PNG"},
               {L"x.png", longPath.c_str(), L"x.png"}};
  for (const auto& [title, pathPrefix, name] : cases) {
    SCOPED_TRACE(testing::Message() << title << " " << pathPrefix);
    const SharedFile file = Share();
    // The form is what the sender controls. Its title and path are replaced, while the real file
    // id stays at the end of the path. A title that lacks a picture suffix gains one: x.exe
    // becomes x.exe.png, but x.PNG is kept.
    const Bag form = Messages::Describe(file).SetUtf8("bytes_title", title);
    form.GetArray("msg_content_info")
        .BagAt(0)
        .GetBag("msg_file")
        .SetUtf8("bytes_file_path", pathPrefix + file.FileId());
    The<Chats>().Open();
    // Tasks add up over the rows, so each row compares with the count before its own click.
    const size_t before = Tasks();
    Click(*PictureCard(The<Messages>().Receive(file, form)));
    ASSERT_EQ(Tasks(), before + 1);

    const Bag task = The<TaskEvents>().OfType(GroupShareEventType::NewTask).back();
    // Normalizing resolves any ".." first; otherwise a path that climbs out could still seem to
    // lie below the cache. Exactly one folder may stand between the cache and the file.
    const fs::path target = PlainPath(task.GetString("localPath")).lexically_normal();
    EXPECT_EQ(target.parent_path().parent_path(), Cache());
    EXPECT_EQ(target.filename(), name);
    EXPECT_LT(target.native().size(), size_t{MAX_PATH});
  }
  EXPECT_TRUE(AwaitViewer()) << "the safe name is also the one that the card waits for";
}

TEST_F(PictureCardTest, AMessageWithoutABusIdNamesTheUpgradedSpace) {
  const SharedFile file = Share({.name = L"cat.png", .busId = kUpgradedBus});
  const Bag form = Messages::Describe(file);
  // The file lives on kUpgradedBus but the message no longer says so. The download can only find
  // it if the missing field is read as that bus.
  MembersOf(form.GetArray("msg_content_info").BagAt(0).GetBag("msg_file")).erase("uint32_bus_id");
  The<Chats>().Open();
  PictureCard(The<Messages>().Receive(file, form))->Click();
  EXPECT_TRUE(AwaitViewer());
}

TEST_F(PictureCardTest, TheLinkLeadsToTheGroupsFiles) {
  CardOf(Share()).Parent()->FindVisibleText(Text(L"GroupFileShare_DownloadFrom"))->Click();
  EXPECT_THAT(The<Chats>().events, Contains(std::pair(kGroupChat, ChatEvent::ShowGroupFiles)));
  EXPECT_EQ(Tasks(), 0u);
}

// Both calls return fixed numbers, 0 and 1, and the control still answers after the release. Its
// life does not hang on this count.
TEST_F(PictureCardTest, TheUseCountDoesNotFreeTheCard) {
  Element& card = CardOf(Share());
  const auto control = Query<IGroupFileTaskCtrl>(card.Parent()->Owner());
  EXPECT_EQ(control->AddRefCtrl(), 0);
  EXPECT_EQ(control->ReleaseCtrl(), 1);

  // The pointer starts out set, so the test can tell a call that clears it from one that merely
  // leaves it alone. The bag keeps ownership of the object.
  const Bag stale = Bag::Create();
  IZQData* info = stale;
  EXPECT_HR(control->GetCtrlInfo(&info), S_OK);
  EXPECT_EQ(info, nullptr);
}

}  // namespace
