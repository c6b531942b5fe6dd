// The proxy behind a picture object, with task events that the tests make up.
#include "devhost/app/pictures.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/account.h"
#include "devhost/services/cloud_transfer.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/file_actions.h"
#include "devhost/services/reports.h"
#include "host/group_share.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"
#include "tests/support/slots.h"

using enum PictureAction;
using Event = GroupShareEventType;

namespace {

namespace fs = std::filesystem;

// Shared by UploadCreation and Fire, which is how a made-up event finds the picture under test.
constexpr DWORD kTaskId = 77;

// Puts a proxy behind a picture object and feeds it task events by hand, so that states can come
// in an order no real transfer gives. What the proxy tells its picture is collected in progress,
// outcomes and thumbnails; the effects on the user show up as boxes, tips and file actions.
class PictureProxyTest : public PluginTest {
 protected:
  // The user's own upload of a file that exists.
  Bag UploadCreation(DWORD random = 5, DWORD taskId = kTaskId) const {
    // Every call writes the four bytes "meow" again, which agree with u64FileSize. A test that
    // needs the file gone must therefore remove it after this bag has been built.
    return Bag::Create()
        .Set("bIsUploadTmpCtrl", true)
        .Set("dwGroupId", kGroupUin)
        .Set("dwSenderUin", kAlice)
        .Set("dwTime", DWORD{1000})
        .Set("dwRandom", random)
        .Set("taskId", taskId)
        .Set("strFileName", L"cat.png")
        .Set("u64FileSize", uint64_t{4})
        .Set("strFinalFile", WriteBytes(LocalFile(), "meow").c_str());
  }
  RichPicture& AddUpload() const { return The<RichPictures>().Add(UploadCreation()); }

  // The task id and state are set last and replace any that the passed bag holds. Since the event
  // travels through the group's notification, each proxy in the group sees it and has to compare
  // the id.
  static void Fire(Event type, int state, Bag event = Bag::Create()) {
    Util::GroupShare::NotifyTaskEvent(kGroupUin, type,
                                      event.Set("taskId", kTaskId).Set("taskState", state));
  }
  // The remote path has one slash after the bus here, but the record is kept under "/104//abc",
  // the form that the tests below look up.
  static void CompleteUpload() {
    Fire(Event::TaskComplete, 13, Bag::Create().Set("remotePath", L"/104/abc"));
  }
  static int StateOf(const RichPicture& picture) { return picture.Ask(AskState).GetInt("nStatus"); }

  fs::path LocalFile() const { return Path(L"pictures") / L"cat.png"; }
  static const std::vector<Box>& Boxes() { return The<Dialogs>().boxes; }
};

// For an upload, "/102/abcd" gains a second slash and "/104//abcd", which has it already, is
// unchanged. For a download, the message's file path follows the bus: "/104/x" with "/dir/pic.jpg"
// gives "/104//dir/pic.jpg", while the id is still x. In "/104/102x" only the leading 104 is the
// bus; the 102 belongs to the id.
TEST_F(PictureProxyTest, RemotePathsTakeTheFormOfTheFilesMessage) {
  const struct {
    bool upload;
    LPCWSTR given;
    LPCWSTR filePath;
    LPCWSTR remotePath;
    LPCWSTR fileId;
    DWORD bus;
  } cases[] = {{true, L"/102/abcd", L"", L"/102//abcd", L"abcd", 102},
               {true, L"/104//abcd", L"", L"/104//abcd", L"abcd", 104},
               {true, L"", L"", L"", L"", 102},
               {false, L"/104/x", L"/dir/pic.jpg", L"/104//dir/pic.jpg", L"x", 104},
               {false, L"/104/102x", L"", L"/104/102x", L"102x", 104}};
  for (const auto& [upload, given, filePath, remotePath, fileId, bus] : cases) {
    SCOPED_TRACE(testing::Message() << given);
    const RichPicture& picture = The<RichPictures>().Add(UploadCreation()
                                                             .Set("bIsUploadTmpCtrl", upload)
                                                             .Set("strRemotePath", given)
                                                             .SetUtf8("bytes_file_path", filePath));
    picture.Send(Forward);
    picture.Send(Collect);
    EXPECT_EQ(The<FileActions>().forwarded.back().GetString("strGroupFilePath"), remotePath);
    const Bag content = The<FileActions>().collected.back().GetBag("Content");
    EXPECT_EQ(content.GetString("bsFid  "), fileId);
    EXPECT_EQ(content.GetDWord("bid"), bus);
  }
}

// A record needs both the ForwardComplete event and the file on disk. Row b lacks the file and row
// c has the wrong event, so for these the status stays at the default of -1 and no modification
// time is stored.
TEST_F(PictureProxyTest, AnUploadThatIsAlreadyCompleteIsRecordedOnceItsFileIsThere) {
  const struct {
    LPCWSTR fileId;
    Event event;
    bool fileKept;
    bool recorded;
  } cases[] = {{L"a", Event::ForwardComplete, true, true},
               {L"b", Event::ForwardComplete, false, false},
               {L"c", Event::TaskComplete, true, false}};
  for (const auto& [fileId, event, fileKept, recorded] : cases) {
    SCOPED_TRACE(fileId);
    const Bag creation = UploadCreation()
                             .Set("strRemotePath", CZQStringW(L"/102/") + fileId)
                             .Set("eventType", event)
                             .Set("nStatus", 14);
    // Building the creation wrote the file, so it can only be removed now, and it has to be gone
    // before Add, where the proxy looks for it.
    if (!fileKept) fs::remove(LocalFile());
    The<RichPictures>().Add(creation);
    const auto [localPath, info] = StoredGroupFileRecord(CZQStringW(L"/102//") + fileId);
    EXPECT_EQ(localPath, recorded ? LocalFile().c_str() : L"");
    EXPECT_EQ(info.GetInt("nStatus", -1), recorded ? 14 : -1);
    EXPECT_EQ(info.GetUInt64("u64LastModifyTime") != 0, recorded);
  }
}

// A video's message has the plain control too, which mirrors its completions to the picture; they
// need not name the file.
TEST_F(PictureProxyTest, ADownloadsCompletionThatNamesNoFileKeepsTheCopyThatIsKnown) {
  // Imitates the plain control of the same message: the job id picks the picture, and NormalCtrl
  // is the source whose events a proxy accepts.
  const auto complete = [](const RichPicture& picture, const Bag& event) {
    The<Core>().Notify(&IGroupShareExt::OnGroupTaskCtrlEvent, picture.jobId,
                       TaskCtrlEventSource::NormalCtrl,
                       event.Set("taskState", TaskState::DownloadComplete), Event::TaskComplete);
  };
  // The first completion names the copy and the second does not. In one round only the proxy's
  // memory can supply the path, in the other only the stored record.
  for (const bool fromRecord : {false, true}) {
    SCOPED_TRACE(fromRecord ? "known from the stored record" : "known from an earlier event");
    const SharedFile file =
        The<GroupSpace>().Share(WriteBytes(Path(L"s"), "x"), {.name = L"clip.mp4"}).value();
    const RichPicture* picture = &The<RichPictures>().Add(DescribePicture(file));
    // Otherwise the first completion could not be stored, and only the picture knows the copy.
    if (!fromRecord) The<Faults>().Fail("storage.open");
    complete(*picture, Bag::Create().Set("localPath", WriteBytes(LocalFile(), "meow").c_str()));
    The<Faults>().Clear();
    // The restart drops the proxy and what it remembers. The picture has to be added again, and
    // the pointer moved to the new one, before the next event is sent.
    if (fromRecord) {
      Restart(kAlice);
      picture = &The<RichPictures>().Add(DescribePicture(file));
    }
    complete(*picture, Bag::Create());

    const CZQStringW known = LocalFile().c_str();
    const Bag& result = picture->outcomes.back().result;
    EXPECT_EQ(result.GetString("strFinalFile"), known);
    // The result's remote path is itself the key of the record, so this checks that both name the
    // same file.
    EXPECT_EQ(StoredGroupFileRecord(result.GetString("strRemotePath")).first, known);
    picture->Send(Open);
    EXPECT_THAT(The<FileActions>().opened, ElementsAre(known));
    // One more restart leaves the stored record as the card's only source, which must still hold
    // the path after the completion that named no file.
    Restart(kAlice);
    EXPECT_TRUE(CardOf(file).Offers(L"GroupFileShareDown_DownloadOpen"));
  }
}

// The record of an earlier download exists before the upload ends. Completion may move its status
// on to UploadComplete, but must not overwrite the local path with the one that the upload lacks.
TEST_F(PictureProxyTest, AnUploadThatKnowsNoLocalCopyLeavesTheRecordedOneAlone) {
  const CZQStringW recorded = WriteBytes(Path(L"kept.png"), "meow").c_str();
  // As the file's own control records its download.
  The<Core>().Notify(&IGroupShareExt::SaveGroupInfoInStorage, kGroupUin, recorded.GetString(),
                     L"/104//abc", TaskState::DownloadComplete, TRUE);
  const RichPicture& picture = The<RichPictures>().Add(UploadCreation().Set("strFinalFile", L""));
  CompleteUpload();
  ASSERT_EQ(picture.outcomes.back().result.GetString("strRemotePath"), L"/104//abc");
  const auto [localPath, info] = StoredGroupFileRecord(L"/104//abc");
  EXPECT_EQ(localPath, recorded);
  EXPECT_EQ(info.GetInt("nStatus"), static_cast<int>(TaskState::UploadComplete));
}

// The total is 5 GiB, and 5 * 2^30 modulo 2^32 leaves 2^30, which is the kGiB expected here. Three
// state changes give only two progress calls, and the first reports 0 sent bytes although its
// event says 300.
TEST_F(PictureProxyTest, ProgressCountsSentBytesInTheirLow32Bits) {
  const RichPicture& picture = AddUpload();
  for (const int state : {4, 7, 12}) {
    Fire(Event::StateChange, state,
         Bag::Create()
             .Set("fileSize", 5 * kGiB)
             .Set("completeSize", uint64_t{300})
             .Set("speed", DWORD{9}));
    // The default is true, so a proxy that leaves the key out fails here; it has to answer false
    // itself.
    EXPECT_FALSE(picture.Ask(AskIdentity).GetBool("SupportAction", true));
  }
  using testing::FieldsAre;
  EXPECT_THAT(picture.progress, ElementsAre(FieldsAre(kGiB, 0, 9), FieldsAre(kGiB, 300, 9)));
  EXPECT_TRUE(picture.Ask(AskState).GetBool("bIsUploadNotComplete"));
}

// Each event must add exactly one outcome and one tip. The outcome carries the event's error code,
// 12002 for state 15, or -1 when that code is 0, so a failure never looks like success.
TEST_F(PictureProxyTest, EveryFailureAndRefusalEndsThePictureWithATip) {
  const RichPicture& picture = AddUpload();
  const std::pair<int, LPCWSTR> cases[] = {
      {9, L"NewShare_IM_Center_Check_Danger"},     {15, L"GroupFileShare_UploadFailed"},
      {18, L"GroupFileShare_UploadFailed"},        {21, L"GroupFileShare_UploadFailed"},
      {22, L"GroupFileShare_UploadFailed_be_ban"}, {105, L"GroupFileShareDown_DownloadFail"},
      {110, L"GroupFileShareDown_DownloadFail"}};
  size_t count = 0;
  for (const auto& [state, text] : cases) {
    SCOPED_TRACE(state);
    const int errorCode = state == 15 ? 12002 : 0;
    Fire(Event::StateChange, state, Bag::Create().Set("errorCode", errorCode));
    ASSERT_EQ(picture.outcomes.size(), ++count);
    EXPECT_EQ(picture.outcomes.back().code, errorCode != 0 ? errorCode : -1);
    EXPECT_EQ(picture.outcomes.back().result.GetInt("status"), state);
    EXPECT_EQ(The<Chats>().tips.back(), Text(text));
  }
}

// A pause with state 12 is reported, and remembered, as state 2, whereas state 3 is passed on
// unchanged. Both end with code -1.
TEST_F(PictureProxyTest, APauseIsToldAsACancel) {
  const RichPicture& picture = AddUpload();
  for (const auto& [given, told] : {std::pair(12, 2), std::pair(3, 3)}) {
    Fire(Event::TaskPause, given);
    EXPECT_EQ(picture.outcomes.back().code, -1);
    EXPECT_EQ(picture.outcomes.back().result.GetInt("status"), told);
    EXPECT_EQ(StateOf(picture), told);
  }
}

// The thumbnail flag diverts an event from the file's own handling. Of the four events, 107
// reports nothing, 109 gives its error code 7, 3 has no code and gives -1, and 108 gives 0 with
// the path. The file's state stays 0 throughout.
TEST_F(PictureProxyTest, ThumbnailEventsLeaveTheFilesOwnStateAlone) {
  const RichPicture& picture = AddUpload();
  const auto thumbnail = [] { return Bag::Create().Set("thumbnail", true); };
  Fire(Event::StateChange, 107, thumbnail());
  Fire(Event::StateChange, 109, thumbnail().Set("errorCode", 7));
  Fire(Event::StateChange, 3, thumbnail());
  Fire(Event::TaskComplete, 108, thumbnail().Set("localPath", L"small.png"));

  using testing::FieldsAre;
  EXPECT_THAT(picture.thumbnails,
              ElementsAre(FieldsAre(7, L""), FieldsAre(-1, L""), FieldsAre(0, L"small.png")));
  EXPECT_TRUE(picture.progress.empty() && picture.outcomes.empty() && The<Chats>().tips.empty());
  EXPECT_EQ(StateOf(picture), 0);
}

// The mirrored event goes out under one job id. State 12 from the plain control is taken over, but
// 15 from another picture proxy is ignored, so proxies do not echo each other. The second picture
// differs in random and task id and must stay at 0.
TEST_F(PictureProxyTest, OnlyThePlainControlOfTheSameMessageIsMirrored) {
  const RichPicture& picture = AddUpload();
  const RichPicture& other = The<RichPictures>().Add(UploadCreation(6, kTaskId + 1));
  const auto mirror = [&](TaskCtrlEventSource source, int state) {
    The<Core>().Notify(&IGroupShareExt::OnGroupTaskCtrlEvent, picture.jobId, source,
                       Bag::Create().Set("taskState", state), Event::StateChange);
  };
  mirror(TaskCtrlEventSource::NormalCtrl, 12);
  mirror(TaskCtrlEventSource::PicFileProxy, 15);
  EXPECT_EQ(StateOf(picture), 12);

  Fire(Event::StateChange, 11);
  EXPECT_EQ(StateOf(picture), 11);
  EXPECT_EQ(StateOf(other), 0);
}

// The copy's modification time is compared with the one known at completion, so a shift of two
// seconds is enough to count as changed. The two cases show different texts.
TEST_F(PictureProxyTest, ACopyThatWasChangedOrRemovedIsOfferedForDownloadInstead) {
  const RichPicture& picture = AddUpload();
  CompleteUpload();
  picture.Send(Open);
  EXPECT_THAT(The<FileActions>().opened, ElementsAre(LocalFile().c_str()));

  fs::last_write_time(LocalFile(), fs::last_write_time(LocalFile()) + std::chrono::seconds(2));
  picture.Send(Open);
  EXPECT_EQ(Boxes().back().text, Text(L"IDS_GroupFileTransfer_FILE_BE_MODIFYED"));
  // With the box's standard answer nothing more happens. The report appears only after the custom
  // button is chosen below.
  EXPECT_EQ(The<Reports>().Count(0x8003D4D), 0u);

  fs::remove(LocalFile());
  The<Dialogs>().AnswerBoxes(kFirstCustomButton);
  picture.Send(Open);
  EXPECT_EQ(Boxes().back().text, Text(L"IDS_GroupFileTransfer_OpenFile_FileNotExist"));
  EXPECT_EQ(The<Reports>().Count(0x8003D4D), 1u);
  // Still the one opening from before the change: neither box leads to the local file being
  // opened.
  EXPECT_EQ(The<FileActions>().opened.size(), 1u);
}

// After state 15 there is nothing in the group to download, so each of the two commands shows one
// plain box saying that the file does not exist.
TEST_F(PictureProxyTest, AFailedUploadWithoutItsFileOffersNoDownload) {
  const RichPicture& picture = AddUpload();
  Fire(Event::StateChange, 15);
  fs::remove(LocalFile());
  for (const PictureAction action : {Open, SaveToCloud}) picture.Send(action);
  ASSERT_EQ(Boxes().size(), 2u);
  for (const Box& box : Boxes()) EXPECT_EQ(box.text, Text(L"GroupFileShareDown_FileIsNotExist"));
}

// Falls back step by step: the file is shown in its folder, then just the folder is opened, and at
// last a box says that the folder is gone.
TEST_F(PictureProxyTest, OpenFolderShowsAsMuchAsIsLeft) {
  const RichPicture& picture = AddUpload();
  picture.Send(OpenFolder);
  fs::remove(LocalFile());
  picture.Send(OpenFolder);
  // This removes a directory only when it is empty, so the file has to go first.
  fs::remove(LocalFile().parent_path());
  picture.Send(OpenFolder);

  EXPECT_THAT(The<FileActions>().shownInFolder, ElementsAre(LocalFile().c_str()));
  EXPECT_THAT(The<FileActions>().openedFolders, ElementsAre((Path(L"pictures") / L"").c_str()));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes().back().text, Text(L"GroupFileShareDown_DirIsNotExist"));
}

// The sender's name "..\\..\\x.png" must be cut to x.png on each of the three ways out. Values
// passed with the command, such as the width of 640, travel along with the proxy's own.
TEST_F(PictureProxyTest, AFileIsHandedOnUnderASafeName) {
  const SharedFile file =
      The<GroupSpace>().Share(WriteBytes(Path(L"s"), "x"), {.name = L"..\\..\\x.png"}).value();
  const RichPicture& picture = The<RichPictures>().Add(DescribePicture(file));
  picture.Send(Forward, Bag::Create().Set("dwPicWidth", DWORD{640}));
  picture.Send(SendToDevice);
  picture.Send(SaveToCloud);
  // Lets work that was put off to a later turn finish before the records are read.
  The<Loop>().RunUntilIdle();

  const Bag forwarded = The<FileActions>().forwarded.at(0);
  EXPECT_EQ(forwarded.GetString("strFinalFileName"), L"x.png");
  EXPECT_EQ(forwarded.GetDWord("dwPicWidth"), 640u);
  EXPECT_EQ(forwarded.GetDWord("dwFileFromUin"), kBob);
  const Bag sent = The<FileActions>().sentToDevice.at(0);
  EXPECT_EQ(sent.GetString("strFinalFileName"), L"x.png");
  // The device receives the group's code, although the group is known by its uin elsewhere in
  // these tests.
  EXPECT_EQ(sent.GetDWord("dwSourceGroupID"), kGroupCode);
  EXPECT_FALSE(sent.GetBool("bFileIsSend", true));
  EXPECT_EQ(The<CloudTransfer>().saved.at(0).name, L"x.png");
}

// The proxy is created directly so that the result of each DoAction can be seen. The two downloads
// and the resumed upload each give a tip; the other two commands stay silent. Download returns
// S_OK where DownloadAtOnce returns S_FALSE, and no command may add a report.
TEST_F(PictureProxyTest, OfflineCommandsOnlySaySo) {
  const auto proxy = The<Plugin>().Create<IGroupPicFileTaskCtrl>(CLSID_CGroupPicFileCtrlProxy);
  // Creation without data fails but does not use up the object: the next call succeeds on the same
  // proxy.
  EXPECT_HR(proxy->Create(nullptr, nullptr), E_FAIL);
  ASSERT_EQ(proxy->Create(nullptr, UploadCreation()), S_OK);
  The<Account>().SetOnline(false);
  const size_t reports = The<Reports>().all.size();

  EXPECT_HR(proxy->DoAction(Download, nullptr), S_OK);
  EXPECT_HR(proxy->DoAction(DownloadAtOnce, nullptr), S_FALSE);
  EXPECT_HR(proxy->DoAction(ResumeUpload, nullptr), S_FALSE);
  EXPECT_HR(proxy->DoAction(AskState, nullptr), S_FALSE);
  EXPECT_HR(proxy->DoAction(static_cast<PictureAction>(18), nullptr), S_OK);
  const CZQStringW noDownload = Text(L"IDS_DownloadFile_Bluebar_OfflineTips");
  EXPECT_THAT(The<Chats>().tips,
              ElementsAre(noDownload, noDownload, Text(L"IDS_UploadFile_Bluebar_OfflineTips")));
  EXPECT_EQ(The<Reports>().all.size(), reports);
}

TEST_F(PictureProxyTest, TheChatMayCloseWhileABoxIsOpen) {
  The<Chats>().Open();
  const RichPicture& picture = AddUpload();
  CompleteUpload();
  fs::remove(LocalFile());
  // The handler runs inside Send, while the proxy waits for the box's answer. The chat closes
  // under it, and the chosen button must still be carried out, which the single report shows.
  The<Dialogs>().onBox = [](const Box&) {
    The<Chats>().Close();
    return kFirstCustomButton;
  };
  picture.Send(Open);
  EXPECT_EQ(The<Reports>().Count(0x8003D4D), 1u);
}

// The host calls these interfaces by their position in the method table, not by name. Adding,
// removing or reordering a virtual method before these two shifts the positions, and the host
// would then call the wrong method without any error from the compiler.
TEST(PictureInterfaces, HaveTheHostsPositions) {
  EXPECT_EQ(SlotOf(&IGroupPicFileTaskCtrl::DoAction), 241u);
  EXPECT_EQ(SlotOf(&IPicFileTransferExt::OnGetGroupFileThumbnail), 8u);
}

}  // namespace
