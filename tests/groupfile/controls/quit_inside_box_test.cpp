// The client quits while a box, a dialog or a drag of a group file's transfer is up. TearDown fails
// the row for a sink, timer, host object or object of the plug-in that the quit leaves behind.
#include "devhost/app/transfers.h"
#include "devhost/services/account.h"
#include "devhost/services/requests.h"
#include "tests/groupfile/controls/file/file_control_test.h"

namespace {

constexpr wchar_t kFolderId[] = L"/docs";

// Declared ahead because the row's function takes the fixture, while the fixture names the row as
// its parameter type.
class QuitInsideBoxTest;
// One way to bring up a box, dialog, window or drag, with the quit already arranged to happen
// inside it.
struct QuitRow {
  const char* name;
  void (*show)(QuitInsideBoxTest& test);  // Brings up what the client quits under.
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const QuitRow& row, std::ostream* out) { *out << row.name; }

// A row first installs a handler through one of the QuitIn functions and then starts the action
// that leads to the box. The handler quits the client while the caller is still waiting for its
// answer, then answers as a user would, so the caller carries on after the quit. Members are
// public, and inherited ones republished, because the rows are plain functions outside the class.
class QuitInsideBoxTest : public FileControlTest, public testing::WithParamInterface<QuitRow> {
 public:
  void QuitNow() {
    // Marked before Quit() runs, because the handlers stay installed and may be called again
    // during or after it. Later calls do nothing.
    if (std::exchange(m_quit, true)) return;
    Quit();
  }
  // Inside the first box with this caption; every box is answered `answer`.
  void QuitInBox(LPCWSTR captionKey, int answer = IDOK) {
    // The caption is looked up now and captured by value, since the handler outlives this call.
    // Boxes with another caption get the same answer but do not quit.
    The<Dialogs>().onBox = [this, caption = Text(captionKey), answer](const Box& box) {
      if (box.title == caption) QuitNow();
      return answer;
    };
  }
  // Inside the first file or folder dialog, which chooses `chosen`.
  void QuitInDialog(const std::filesystem::path& chosen) {
    // The choice is returned even though the client has quit, so the caller goes on with a usable
    // path instead of a cancelled dialog.
    The<Dialogs>().onFiles = [this, chosen](const FileQuestion&) {
      QuitNow();
      return std::vector<CZQStringW>{chosen.c_str()};
    };
  }
  void QuitInWindow() {
    The<Desktop>().onModal = [this](Element&) { QuitNow(); };
  }

  // Until the client has quit, or nothing is left to happen.
  void RunUntilQuit() {
    // The result is not needed: the test itself checks m_quit, which also catches a row whose box
    // did not come up.
    The<Loop>().RunUntil([this] { return m_quit; });
  }

  // A file that already exists; choosing it as the target is what brings up the question about
  // replacing it.
  std::filesystem::path Mine() const { return WriteBytes(Path("received/mine.bin"), "mine"); }
  void ShareFolder() const {
    The<GroupSpace>().Share(WriteNoise(Path("source"), kFileSize), {.folder = kFolderId});
  }
  static void DownloadFolder(BOOL saveToDefault) {
    // With saveToDefault FALSE the target is asked for, which the rows for the save dialog and the
    // replace question rely on.
    Util::GroupShare::NewDownloadFile(kGroupUin, kFolderId, L"docs", 0, saveToDefault, TRUE,
                                      nullptr);
  }
  static void DownloadBatch(const SharedFile& file, bool saveToDefault) {
    // A batch of one file is enough to reach the folder dialog or the space box.
    const Bag entry = Bag::Create()
                          .Set("remotePath", file.RemotePath())
                          .Set("fileName", file.name)
                          .Set("fileSize", file.size);
    const Array entries = Array::Create();
    entries.Append(entry);
    The<Core>().Notify(&IGroupShareExt::DownloadMultiFiles, kGroupUin,
                       Bag::Create().Set("fileArray", entries).Set("saveToDefault", saveToDefault));
  }

  using FileControlTest::ControlOf;
  using FileControlTest::FileArea;
  using FileControlTest::kFileSize;
  using FileControlTest::Offer;
  using FileControlTest::OfferAndDownload;
  using FileControlTest::Path;
  using FileControlTest::StartUpload;

  bool m_quit = false;
};

// The handler is installed before the triggering call, because the box may come up inside that
// call. Several boxes share a caption, so the row's setup has to make sure that the intended one
// appears first.
const QuitRow kQuits[] = {
    {"DownloadSaveDialog",
     [](QuitInsideBoxTest& t) {
       t.QuitInDialog(t.Path("received/a.bin"));
       RequestDownload(t.Offer(), false);
     }},
    {"DownloadReplaceQuestion",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"Tip_Tip");
       // ChooseFiles() answers the save dialog without quitting, which moves the quit on to the
       // question that follows.
       The<Dialogs>().ChooseFiles({t.Mine()});
       RequestDownload(t.Offer(), false);
     }},
    {"DownloadSpaceBox",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"Tip_Error");
       The<FileSystem>().SetFreeSpace(1);
       RequestDownload(t.Offer());
     }},
    {"DownloadOfflineBox",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       The<Account>().SetOnline(false);
       RequestDownload(t.Offer());
     }},
    {"DownloadNotStartedBox",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       The<Faults>().Fail("net.unwrap", 1);
       RequestDownload(t.Offer());
     }},
    {"DownloadRefusedBox",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       The<Requests>().Refuse("download_file_req", -1000);
       RequestDownload(t.Offer());
     }},
    {"BatchFolderDialog",
     [](QuitInsideBoxTest& t) {
       t.QuitInDialog(t.Path("received"));
       QuitInsideBoxTest::DownloadBatch(t.Offer(), false);
     }},
    {"BatchSpaceBox",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"Tip_Error");
       The<FileSystem>().SetFreeSpace(1);
       QuitInsideBoxTest::DownloadBatch(t.Offer(), true);
     }},
    {"SaveAsDialog",
     [](QuitInsideBoxTest& t) {
       t.QuitInDialog(t.Path("received/a.bin"));
       CardOf(t.Offer()).Click(kSaveAsLink);
     }},
    {"SaveAsReplaceQuestion",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"Tip_Tip");
       The<Dialogs>().ChooseFiles({t.Mine()});
       CardOf(t.Offer()).Click(kSaveAsLink);
     }},
    {"MissingCopyDialog",
     [](QuitInsideBoxTest& t) {
       const MessageCard card = CardOf(t.OfferAndDownload());
       std::filesystem::remove(t.Path("received/data.bin"));
       // Installed after the download has finished and its copy is gone, so the quit falls into
       // the dialog about the missing copy.
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       card.Click(kOpenLink);
     }},
    {"ControlDrag",
     [](QuitInsideBoxTest& t) {
       YKDragBeginMessage drag{{{YKMessageId::DragBegin}}};
       QuitInsideBoxTest::FileArea(QuitInsideBoxTest::ControlOf(t.OfferAndDownload())).Send(drag);
       // Adopt takes over the references that the message handed out, without adding any. The two
       // pointers also keep the drag's objects alive in the test while the client quits.
       const auto data = CComPtr<IDataObject>::Adopt(drag.dataObject);
       const auto source = CComPtr<IDropSource>::Adopt(drag.dropSource);
       The<Dialogs>().onDrag = [&t](IDataObject*) {
         t.QuitNow();
         return DROPEFFECT_COPY;
       };
       DWORD effect = DROPEFFECT_NONE;
       The<Dialogs>().Drag(data, source, DROPEFFECT_COPY, &effect);
     }},
    {"RevokeQuestion",
     [](QuitInsideBoxTest& t) {
       const MessageCard card(&t.StartUpload());
       // The upload must be complete before the handler is set, since the menu entry is chosen on
       // a finished upload. IDYES then lets the revoke proceed after the quit.
       The<Loop>().RunUntil([&] { return card.Says(kUploadedText); });
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE", IDYES);
       card.ChooseFromMenu(L"GroupFileShare_Revoke");
     }},
    {"CloseQuestion",
     [](QuitInsideBoxTest& t) {
       // At this rate the download is still running when CanClose() is called, which is what
       // raises the question.
       The<Downloader>().rate = 1;
       RequestDownload(t.Offer());
       The<Loop>().RunUntilIdle();
       t.QuitInBox(L"Tip_Tip");
       Chats::CanClose();
     }},
    {"UploadOfflineBox",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       The<Account>().SetOnline(false);
       RequestUpload({WriteNoise(t.Path("mine.bin"), QuitInsideBoxTest::kFileSize)});
     }},
    {"UploadRefusedBox",
     [](QuitInsideBoxTest& t) {
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       // An empty file is enough to have the upload refused, with no server reply to arrange.
       RequestUpload({WriteBytes(t.Path("empty.bin"), "")});
     }},
    {"UploadSpaceWindow",
     [](QuitInsideBoxTest& t) {
       t.QuitInWindow();
       // This refusal opens a window of its own rather than a message box, hence the modal
       // handler.
       The<Requests>().Refuse("upload_file_req", -403);
       t.StartUpload();
     }},
    {"FolderSaveDialog",
     [](QuitInsideBoxTest& t) {
       t.ShareFolder();
       t.QuitInDialog(t.Path("received/docs"));
       QuitInsideBoxTest::DownloadFolder(FALSE);
     }},
    {"FolderReplaceQuestion",
     [](QuitInsideBoxTest& t) {
       t.ShareFolder();
       t.QuitInBox(L"Tip_Tip");
       // The chosen target for the folder is an existing file, which brings up the replace
       // question.
       The<Dialogs>().ChooseFiles({t.Mine()});
       QuitInsideBoxTest::DownloadFolder(FALSE);
     }},
    {"FolderOfflineBox",
     [](QuitInsideBoxTest& t) {
       t.ShareFolder();
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       The<Account>().SetOnline(false);
       RequestFolderDownload(kFolderId, L"docs");
     }},
    {"FolderNotStartedBox",
     [](QuitInsideBoxTest& t) {
       t.ShareFolder();
       t.QuitInBox(L"IDS_MESSAGE_BOX_TITLE");
       The<Faults>().Fail("net.unwrap", 1);
       RequestFolderDownload(kFolderId, L"docs");
     }},
};

TEST_P(QuitInsideBoxTest, LeavesNothingBehind) {
  // The box may come up inside this call or later from the loop. In the first case RunUntilQuit()
  // has nothing left to wait for.
  GetParam().show(*this);
  RunUntilQuit();
  EXPECT_TRUE(m_quit);
}

// The row's name becomes part of the test's name, so it must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Each, QuitInsideBoxTest, testing::ValuesIn(kQuits),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
