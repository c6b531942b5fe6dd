/*
 * Tests the disk page by calling its methods as the page's script would, with a test server,
 * scripted dialogs and injected faults around it. A download starts from a click, which asks for a
 * target file, or from a drag, whose placeholder file shows through the shell where the drop
 * landed. Both run in the P2P downloader, and the page hears of a download under the id given when
 * it was added. Answers, served files and faults have to be set before the call that uses them,
 * since a dialog or drag runs inside it. Afterwards the tests look at the disk, the boxes and the
 * calls made to the page.
 */
#include "devhost/app/disk_page.h"

#include <fstream>

#include "clouddrive/diskpage/drag_download_task.h"
#include "clouddrive/diskpage/drop_target.h"
#include "devhost/app/explorer.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/resources.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/http/http_server.h"
#include "devhost/services/http/p2p_downloader.h"
#include "devhost/services/installer.h"
#include "devhost/services/login_flow.h"
#include "downloads/downloader.h"
#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/ole/data_source.h"
#include "frame/hostsdk/ole/file_drop.h"
#include "host/account.h"
#include "host/disk_window.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

using testing::SizeIs;

Json::Value ArrayOf(std::initializer_list<Json::Value> elements) {
  Json::Value array(Json::arrayValue);
  for (const Json::Value& element : elements) array.append(element);
  return array;
}

class DiskPageTest : public PluginTest {
 protected:
  void OnLogIn() override {
    PluginTest::OnLogIn();
    m_page = &OpenDiskPage();
    m_site = Util::Convert::Utf8FromWS(The<HttpServer>().Url("/files"));
    // "/files/" answers for names below it that have no entry of their own. The body has 9 bytes,
    // the size that Click claims by default; the slow one stops after 3 until ReleaseHeld.
    The<HttpServer>().Serve("/files/", {.body = "new bytes"});
    The<HttpServer>().Serve("/files/slow", {.body = "new bytes", .holdAt = 3});
  }

  // True once the download has started, which says nothing about how it ends; false when it was
  // refused or the user gave no target. The name goes last, after the folder's address and the
  // size, which is passed as text.
  bool Click(const std::string& name, const std::filesystem::path& target, const char* size = "9") {
    The<Dialogs>().ChooseFiles({target});
    return m_page->Invoke(L"ClickDownload", {m_site, size, name}).value.asBool();
  }
  // Runs the loop until no download is left, whether they succeeded or failed. A failed ASSERT
  // ends only this function, so the test itself goes on.
  static void Finish() {
    ASSERT_TRUE(The<Loop>().RunUntil([] { return The<P2PDownloader>().IsIdle(); }));
  }
  static CZQStringW LastCaption() { return The<Dialogs>().boxes.back().title; }
  CComPtr<IStashbayAppWin> Window() { return Query<IStashbayAppWin>(m_page->Root().Owner()); }

  WebControl* m_page = nullptr;
  std::string m_site;
};

TEST_F(DiskPageTest, AClickedFileIsSavedAndThePageFollowsIt) {
  ASSERT_TRUE(Click("a_b", Path(L"saved")));
  Finish();

  // The name has no dot: what follows the underscore gives the filter its extension.
  EXPECT_EQ(The<Dialogs>().fileQuestions.at(0).filter, L"b Files(*.b)|*.b|All Files(*.*)|*.*||");
  EXPECT_EQ(ReadBytes(Path(L"saved")), "new bytes");
  const CZQStringW id = m_page->calls.at(0).arguments.at(0);
  EXPECT_THAT(m_page->CallsOf(L"_kz_on_add_task").at(0).arguments, ElementsAre(id, L"a_b", L"9"));
  EXPECT_THAT(m_page->CallsOf(L"_kz_on_connected").at(0).arguments, ElementsAre(id));
  EXPECT_THAT(m_page->CallsOf(L"_kz_on_complete").at(0).arguments,
              ElementsAre(id, testing::_, L"0"));
}

TEST_F(DiskPageTest, ADragEndsWithTheRealFilesInTheFolderWhateverTheirNames) {
  DropDragsInto(Path(L"desk"));
  The<HttpServer>().Serve("/three.exe", {.body = "new bytes"});  // The address folds as well.
  EXPECT_TRUE(m_page->Invoke(L"dragdownload", {m_site, "9", "one.txt"}).value.asBool());
  // Folders in a name are cut off, and the ? that Windows forbids becomes _, so `four?.txt` lands
  // as `four_.txt`. The last three entries are no files, as they lack an address, a name or the
  // array around them; they are skipped and the call still succeeds.
  const Json::Value files =
      ArrayOf({ArrayOf({"x\\..\\two.exe", "9", m_site}), ArrayOf({"..\\three.exe", "9", m_site}),
               ArrayOf({"four?.txt", "9", m_site}), ArrayOf({"short", "9"}),
               ArrayOf({"", "9", m_site}), "text"});
  EXPECT_TRUE(m_page->Invoke(L"DragMultiFileDownload", {files}).value.asBool());
  Finish();

  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"desk\\four_.txt", L"desk\\one.txt",
                                              L"desk\\three.exe", L"desk\\two.exe"));
  EXPECT_EQ(ReadBytes(Path(L"desk/three.exe")), "new bytes");
  EXPECT_THAT(FilesUnder(PlainPath(L"GlobalDataMisc:")), IsEmpty());
}

// One drop starts at most 10: the rest are told of in the limit's box, and left unread.
TEST_F(DiskPageTest, AListLongerThanOneDropCanDownloadStartsWhatFitsAndSaysWhy) {
  DropDragsInto(Path(L"desk"));
  Json::Value files(Json::arrayValue);
  for (int i = 0; i < 11; ++i) files.append(ArrayOf({std::to_string(i), "9", m_site}));
  EXPECT_TRUE(m_page->Invoke(L"DragMultiFileDownload", {files}).value.asBool());
  Finish();
  EXPECT_THAT(FilesUnder(Path()), SizeIs(10));
  // The names run from 0 to 10, so the eleventh file, `10`, is the one left out.
  EXPECT_THAT(FilesUnder(Path()), testing::Not(Contains(L"desk\\10")));
  ASSERT_THAT(The<Dialogs>().boxes, SizeIs(1));
  EXPECT_EQ(The<Dialogs>().boxes[0].text, L"At most 10 downloads can run at once.");
  EXPECT_EQ(LastCaption(), Text(L"Tip_MaxRunningTask"));

  // A freeze, were the bridge to look for each element that the page claims.
  Json::Value claimed(Json::objectValue);
  claimed["length"] = INT32_MAX;
  const InvokeResult refused = m_page->Invoke(L"DragMultiFileDownload", {claimed});
  EXPECT_HR(refused.hr, E_FAIL);
  EXPECT_FALSE(refused.value.asBool());
  claimed["0"] = ArrayOf({"claimed", "9", m_site});
  EXPECT_TRUE(m_page->Invoke(L"DragMultiFileDownload", {claimed}).value.asBool());
  Finish();
  EXPECT_EQ(ReadBytes(Path(L"desk/claimed")), "new bytes");
  EXPECT_THAT(The<Dialogs>().boxes, SizeIs(2));
}

// The page's list may hold what is no file: it is skipped, and leaves room for the files.
TEST_F(DiskPageTest, OnlyFilesCountAgainstWhatOneDropCanStart) {
  // In the first list 11 entries hold 6 files, so all 6 start without a box. In the second an
  // entry without a name follows ten files and is not taken for an eleventh. In the third, 3 + 11
  // + 2 entries hold one file too many: ten start and one box tells of it.
  const struct {
    int othersBefore;
    int files;
    int othersAfter;
    size_t started;
    size_t boxes;
  } kLists[] = {{5, 6, 0, 6, 0}, {0, 10, 1, 10, 0}, {3, 11, 2, 10, 1}};
  for (size_t i = 0; i < std::size(kLists); ++i) {
    const auto& list = kLists[i];
    const std::filesystem::path folder = Path(std::to_wstring(i));
    DropDragsInto(folder);
    Json::Value files(Json::arrayValue);
    for (int n = 0; n < list.othersBefore; ++n) files.append(ArrayOf({"short", "9"}));
    for (int n = 0; n < list.files; ++n) files.append(ArrayOf({std::to_string(n), "9", m_site}));
    for (int n = 0; n < list.othersAfter; ++n) files.append(ArrayOf({"", "9", m_site}));
    EXPECT_TRUE(m_page->Invoke(L"DragMultiFileDownload", {files}).value.asBool()) << i;
    Finish();
    EXPECT_THAT(FilesUnder(folder), SizeIs(list.started)) << i;
    EXPECT_THAT(The<Dialogs>().boxes, SizeIs(list.boxes)) << i;
    The<Dialogs>().boxes.clear();
  }
}

// Each name is asked for as the one path segment that it is, and what comes back is that file.
TEST_F(DiskPageTest, AFileIsFetchedByItsWholeNameWhateverItHolds) {
  // A character that would end the path or be decoded has to be escaped: `a%62.txt` goes out as
  // `a%2562.txt`, or the server would look for `ab.txt`. The last row shows that a folder address
  // already ending in a slash gets no second one.
  const struct {
    std::string folder;  // After the page's folder address.
    std::string name;
    std::string path;
  } kNames[] = {
      {"", "a?b.txt", "/files/a%3Fb.txt"},
      {"", "a#b.txt", "/files/a%23b.txt"},
      {"", "a%62.txt", "/files/a%2562.txt"},
      {"", "a b.txt", "/files/a%20b.txt"},
      {"", "c/d.txt", "/files/c%2Fd.txt"},
      {"", "日本.txt", "/files/%E6%97%A5%E6%9C%AC.txt"},
      {"", "%", "/files/%25"},
      {"", "\\", "/files/%5C"},
      {"", "..\\..\\x.txt", "/files/..%5C..%5Cx.txt"},
      {"", ".a", "/files/.a"},
      {"/", "slash.txt", "/files/slash.txt"},
  };
  // The body is the file's own name, so what lands on the disk shows which file was fetched.
  for (const auto& name : kNames) The<HttpServer>().Serve(name.path, {.body = name.name});
  std::vector<std::string> asked;
  for (size_t i = 0; i < std::size(kNames); ++i) {
    const auto& [folder, name, path] = kNames[i];
    const auto target = Path(std::to_wstring(i));
    The<Dialogs>().ChooseFiles({target});
    ASSERT_TRUE(m_page->Invoke(L"ClickDownload", {m_site + folder, "9", name}).value.asBool())
        << name;
    Finish();
    EXPECT_EQ(ReadBytes(target), name);
    EXPECT_EQ(m_page->CallsOf(L"_kz_on_complete").back().arguments.back(), L"0") << name;
    asked.push_back(path);
  }

  // Each of these would fetch another file: the folder, the one above it, the folder's own
  // address, or the name before a NUL.
  const std::pair<std::string, std::string> kRefused[] = {
      {"", "."},         {"", ".."},          {"", "..."},
      {"", {"a\0b", 3}}, {"?sig=1", "q.txt"}, {"#top", "fragment.txt"},
  };
  // Dialog and drop are ready, so a call that slipped past the check would leave a question, a
  // request or a file. The counts below are therefore still those of the names that worked.
  DropDragsInto(Path(L"desk"));
  The<Dialogs>().ChooseFiles({Path(L"refused")});
  for (const auto& [folder, name] : kRefused) {
    for (const LPCWSTR function : {L"ClickDownload", L"DragDownload"}) {
      const InvokeResult result = m_page->Invoke(function, {m_site + folder, "9", name});
      EXPECT_HR(result.hr, E_FAIL) << function << " " << folder << name;
      EXPECT_FALSE(result.value.asBool()) << function << " " << folder << name;
    }
  }
  The<Loop>().RunUntilIdle();
  std::vector<std::string> received;
  for (const HttpRequest& request : The<HttpServer>().Requests()) received.push_back(request.path);
  EXPECT_EQ(received, asked);
  EXPECT_THAT(The<Dialogs>().boxes, IsEmpty());
  EXPECT_THAT(The<Dialogs>().fileQuestions, SizeIs(std::size(kNames)));
  EXPECT_THAT(FilesUnder(Path()), SizeIs(std::size(kNames)));
}

TEST_F(DiskPageTest, ServesOnlyThePagesOfItsOwnOrigin) {
  DropDragsInto(Path(L"desk"));
  The<Dialogs>().ChooseFiles({Path(L"clicked")});
  // The arguments are well formed, so that the refusal comes from the address and not from a check
  // of what was passed.
  const std::pair<LPCWSTR, std::vector<Json::Value>> kCalls[] = {
      {L"DragDownload", {m_site, "9", "one.txt"}},
      {L"ClickDownload", {m_site, "9", "two.txt"}},
      {L"AbortDownload", {"{00000000-0000-0000-0000-000000000000}"}},
      {L"AllowShowMessage", {true}},
      {L"PageLoadComplete", {true}},
      {L"MsgBox_Alert", {"Title", "Text", 2}},
      {L"MsgBox_Confirm", {"Title", "Text", 2}},
      {L"DragMultiFileDownload", {ArrayOf({ArrayOf({"three.txt", "9", m_site})})}},
      {L"InstallCirrum", {}},
  };
  Window()->JumpToShare(4);  // Told to the page once it says that it has loaded.
  // A host that merely begins like the right one, a plain http scheme, another port and no address
  // at all: an origin must match in scheme, whole host and port.
  for (const LPCWSTR url : {L"https://disk.example.evil.example/", L"http://disk.example/",
                            L"https://disk.example:8443/", L""}) {
    m_page->GoTo(url);
    for (const auto& [name, arguments] : kCalls) {
      const InvokeResult result = m_page->Invoke(name, arguments);
      EXPECT_HR(result.hr, E_FAIL) << name;
      EXPECT_TRUE(result.value.isNull()) << name;
    }
  }
  The<Loop>().RunUntilIdle();
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
  EXPECT_THAT(The<Dialogs>().boxes, IsEmpty());
  EXPECT_THAT(The<Dialogs>().fileQuestions, IsEmpty());
  EXPECT_THAT(The<Installer>().requests, IsEmpty());
  EXPECT_THAT(m_page->calls, IsEmpty());
  EXPECT_TRUE(m_page->Property("showMessages").IsEmpty());

  // An added origin counts at once, though the window is already open. The jump asked for above
  // has outlived the refused PageLoadComplete calls and is now told, once.
  The<Resources>().SetText(L"Domain_Stashbay_TrustedOrigins", L"http://disk.example");
  m_page->GoTo(L"http://disk.example/drive");
  EXPECT_HR(m_page->Invoke(L"PageLoadComplete", {true}).hr, S_OK);
  EXPECT_THAT(m_page->CallsOf(L"_kz_jump_to_share"), SizeIs(1));
}

TEST_F(DiskPageTest, APageOfAnotherOriginHearsNothingOfTheDownloadsBeforeIt) {
  ASSERT_TRUE(Click("slow", Path(L"saved")));
  m_page->GoTo(L"https://evil.example/");
  m_page->calls.clear();
  // The page has left while the download was held at 3 bytes: the file is still finished, but the
  // new address is not told of it.
  The<HttpServer>().ReleaseHeld();
  Finish();
  EXPECT_EQ(ReadBytes(Path(L"saved")), "new bytes");
  EXPECT_THAT(m_page->calls, IsEmpty());
}

// The shell tells of each new file of the placeholder's name: of the placeholder itself, and of
// the copies that a drop makes, here one in each of two folders.
TEST_F(DiskPageTest, ADragCountsItsFirstDropOutsideThePlaceholdersOwnFolder) {
  const auto announce = [](const std::filesystem::path& file) {
    SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, file.c_str(), nullptr);
    The<Loop>().RunUntilIdle();
  };
  const std::filesystem::path folders[] = {Path(L"desk"), Path(L"other")};
  std::wstring copyName;
  The<Dialogs>().onDrag = [&](IDataObject* data) {
    const std::filesystem::path placeholder = DroppedFiles(data).at(0).View();
    announce(placeholder);
    // The copy's name is in lower case, so finding it by the placeholder's name must not depend on
    // case.
    copyName = CZQStringW(placeholder.filename().c_str()).MakeLower().View();
    for (const auto& folder : folders) {
      std::error_code gone;  // Taken for a drop, the placeholder would be deleted.
      create_directory(folder);
      copy_file(placeholder, folder / copyName, gone);
      announce(folder / copyName);
    }
    return DROPEFFECT_COPY;
  };
  EXPECT_TRUE(m_page->Invoke(L"DragDownload", {m_site, "9", "one.txt"}).value.asBool());
  Finish();

  // The first folder outside gets the real file in place of its copy; the copy in the second is
  // left as it is.
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"desk\\one.txt", CZQStringW(L"other\\" + copyName)));
  EXPECT_THAT(FilesUnder(PlainPath(L"GlobalDataMisc:")), IsEmpty());
}

TEST_F(DiskPageTest, ADragThatTheShellCannotFollowFailsAndOnceItIsBrokenSaysSo) {
  DropDragsInto(Path(L"desk"));
  const auto drag = [this] {
    return m_page->Invoke(L"DragDownload", {m_site, "9", "one.txt"}).value.asBool();
  };
  The<Faults>().Fail("shell.notify", 1);
  EXPECT_FALSE(drag());
  EXPECT_TRUE(drag());
  Finish();
  // An id that does not grow: the shell has lost count.
  The<Dialogs>().brokenNotifyId = 1;
  EXPECT_FALSE(drag());
  The<Dialogs>().brokenNotifyId.reset();
  EXPECT_THAT(The<Dialogs>().boxes, IsEmpty());
  // The id is sound again, yet the drag is refused: the broken state lasts, and the box comes with
  // the drag after the one that revealed it.
  EXPECT_FALSE(drag());

  ASSERT_THAT(The<Dialogs>().boxes, SizeIs(1));
  EXPECT_EQ(The<Dialogs>().boxes[0].text, Text(L"TEXT_SHError"));
  EXPECT_EQ(LastCaption(), Text(L"Tip_SHError"));
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"desk\\one.txt"));
  EXPECT_THAT(FilesUnder(PlainPath(L"GlobalDataMisc:")), IsEmpty());
}

TEST_F(DiskPageTest, ADragThatThePageStartsDuringAnotherIsRefusedAndTheFirstLands) {
  DropDragsInto(Path(L"desk"));
  const auto drop = std::move(The<Dialogs>().onDrag);
  std::optional<InvokeResult> inner;
  The<Dialogs>().onDrag = [&](IDataObject* data) {
    if (!inner) {
      // Filled before the inner call: were that drag to begin, it would come back to this handler,
      // which would then not start yet another.
      inner.emplace();
      inner = m_page->Invoke(L"DragDownload", {m_site, "9", "two.txt"});
    }
    return drop(data);
  };
  EXPECT_TRUE(m_page->Invoke(L"DragDownload", {m_site, "9", "one.txt"}).value.asBool());
  Finish();

  ASSERT_TRUE(inner);
  EXPECT_HR(inner->hr, E_FAIL);
  EXPECT_FALSE(inner->value.asBool());
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"desk\\one.txt"));
  EXPECT_EQ(ReadBytes(Path(L"desk/one.txt")), "new bytes");
  EXPECT_THAT(FilesUnder(PlainPath(L"GlobalDataMisc:")), IsEmpty());
}

TEST_F(DiskPageTest, ADropWhoseDownloadCannotStartIsToldInABox) {
  DropDragsInto(Path(L"desk"));
  // The drag itself has worked, so the call is true; that no download was started shows in the box
  // alone.
  The<Faults>().Fail("p2p.create", 1);
  EXPECT_TRUE(m_page->Invoke(L"DragDownload", {m_site, "9", "one.txt"}).value.asBool());
  EXPECT_EQ(The<Dialogs>().boxes.back().text, L"one.txt could not be downloaded.");
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
}

TEST_F(DiskPageTest, ACancelledDragIsTrueAndLeavesNothing) {
  EXPECT_TRUE(m_page->Invoke(L"DragDownload", {m_site, "9", "one.txt"}).value.asBool());
  EXPECT_TRUE(The<P2PDownloader>().IsIdle());
  EXPECT_THAT(FilesUnder(PlainPath(L"GlobalDataMisc:")), IsEmpty());
}

// The test meets the refusals in turn: no yes from the user, a file held open, too little space,
// ten downloads already running. None of them may touch the old file.
TEST_F(DiskPageTest, AnOldFileGoesOnlyWhenTheDownloadIsCertain) {
  const auto target = WriteBytes(Path(L"old.txt"), "old");
  EXPECT_FALSE(Click("a", target));
  EXPECT_EQ(LastCaption(), Text(L"Tip_CoverOrNot"));
  The<Dialogs>().AnswerBoxes(IDYES);
  {
    const std::ifstream inUse(target);
    EXPECT_FALSE(Click("a", target));
    EXPECT_EQ(LastCaption(), Text(L"Tip_FileIsOccupied"));
  }
  The<FileSystem>().SetFreeSpace(4 * kGiB);
  // The size is 4 GiB + 3, so cut to 32 bits it would be 3 and seem to fit. Even with the 3 bytes
  // of the old file the room only equals the size, and that is refused.
  EXPECT_FALSE(Click("a", target, "4294967299"));
  EXPECT_EQ(LastCaption(), Text(L"Tip_NoFreeSpace"));

  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Click("slow", Path(std::to_wstring(i))));
  EXPECT_FALSE(Click("a", target));
  EXPECT_EQ(The<Dialogs>().boxes.back().text, L"At most 10 downloads can run at once.");
  EXPECT_EQ(ReadBytes(target), "old");

  The<HttpServer>().ReleaseHeld();
  Finish();
  The<FileSystem>().SetFreeSpace(7);  // Enough only with the old file's room.
  EXPECT_TRUE(Click("a", target));
  Finish();
  EXPECT_EQ(ReadBytes(target), "new bytes");
}

TEST_F(DiskPageTest, AFileThatTheUserLetsReplaceStaysUntilTheNewOneIsWhole) {
  const auto target = WriteBytes(Path(L"old.txt"), "old");
  The<Dialogs>().AnswerBoxes(IDYES);
  // This transfer breaks off after 3 of its 9 bytes, and the next one is aborted while held at the
  // same point; both leave the old file as it was.
  The<HttpServer>().Serve("/files/cut", {.body = "new bytes", .cutAt = 3});
  ASSERT_TRUE(Click("cut", target));
  Finish();
  ASSERT_TRUE(Click("slow", target));
  const auto id =
      Util::Convert::Utf8FromWS(m_page->CallsOf(L"_kz_on_add_task").back().arguments[0]);
  EXPECT_TRUE(m_page->Invoke(L"AbortDownload", {id}).value.asBool());
  EXPECT_EQ(ReadBytes(target), "old");

  EXPECT_TRUE(Click("a", target));
  Finish();
  EXPECT_EQ(ReadBytes(target), "new bytes");
}

TEST_F(DiskPageTest, AYesThatComesAfterAnotherDownloadTookTheTargetStartsNothing) {
  const auto target = WriteBytes(Path(L"old.txt"), "old");
  The<Dialogs>().onBox = [&](const Box&) {
    // Box 1 is the question for `b`. The click made inside it asks in box 2, which must not click
    // again, and its download takes the target. When box 1 then returns its yes, the target is
    // occupied and box 3 says so.
    if (The<Dialogs>().boxes.size() == 1) {
      EXPECT_TRUE(Click("a", target));
    }
    return IDYES;
  };
  EXPECT_FALSE(Click("b", target));
  EXPECT_EQ(LastCaption(), Text(L"Tip_FileIsOccupied"));
  Finish();
  EXPECT_EQ(m_page->CallsOf(L"_kz_on_add_task").size(), 1u);
  EXPECT_EQ(ReadBytes(target), "new bytes");
}

TEST_F(DiskPageTest, AnAbortedOrFailedDownloadLeavesNoFile) {
  ASSERT_TRUE(Click("slow", Path(L"a")));
  // Windows paths ignore case, so `A` is the file that the first download is writing.
  EXPECT_FALSE(Click("slow", Path(L"A")));
  EXPECT_EQ(LastCaption(), Text(L"Tip_FileIsOccupied"));
  const std::string id = Util::Convert::Utf8FromWS(m_page->calls.at(0).arguments.at(0));
  // The first abort fails and leaves the download running, so the second can still end it; the
  // third finds no such download.
  The<Faults>().Fail("p2p.cancel", 1);
  EXPECT_FALSE(m_page->Invoke(L"AbortDownload", {id}).value.asBool());
  EXPECT_TRUE(m_page->Invoke(L"AbortDownload", {id}).value.asBool());
  EXPECT_FALSE(m_page->Invoke(L"AbortDownload", {id}).value.asBool());

  The<HttpServer>().Serve("/files/cut", {.body = "new bytes", .cutAt = 3});
  ASSERT_TRUE(Click("cut", Path(L"b")));
  Finish();
  EXPECT_EQ(The<Dialogs>().boxes.back().text, L"cut could not be downloaded.");
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
}

TEST_F(DiskPageTest, ATargetThatAnyOtherDownloadWritesIsOccupied) {
  CComPtr<IDownloader> http;
  Query<IDownloadManager>(The<Plugin>().Component(CLSID_CDownloadManager))
      ->GetDownloader(DownloaderType::Http, http.Put());
  const CZQStringW slow = The<HttpServer>().Url("/files/slow");
  uint64_t id = 0;
  // This download comes from the plug-in's download manager and not from the page, yet it holds
  // the target. The page then asks for x\..\A, which is `a` once dots and case are resolved.
  EXPECT_HR(http->Download(slow, L"", Path(L"a").c_str(), L"", 9, 0, nullptr, &id), S_OK);
  EXPECT_FALSE(Click("a", Path(L"x") / L".." / L"A"));
  EXPECT_EQ(LastCaption(), Text(L"Tip_FileIsOccupied"));

  ASSERT_TRUE(Click("slow", Path(L"b")));
  EXPECT_HR(http->Download(slow, L"", Path(L"B").c_str(), L"", 9, 0, nullptr, &id), kTargetBusy);
  The<HttpServer>().ReleaseHeld();
  Finish();
  EXPECT_EQ(ReadBytes(Path(L"b")), "new bytes");
}

TEST_F(DiskPageTest, WrongArgumentsFailAndDoNothing) {
  DropDragsInto(Path());
  The<Dialogs>().ChooseFiles({Path(L"x")});
  // Each row is wrong for all five methods. Among them are a size of zero, a size passed as a
  // number where text is due, an empty list and a call with too many arguments.
  const std::vector<Json::Value> wrong[] = {
      {},          {1}, {false}, {"x", "y"}, {m_site, "0", "a"}, {m_site, 9, "a"}, {ArrayOf({})},
      {1, 2, 3, 4}};
  for (const LPCWSTR name : {L"DragDownload", L"ClickDownload", L"AbortDownload",
                             L"DragMultiFileDownload", L"PageLoadComplete"}) {
    for (const auto& arguments : wrong) {
      const InvokeResult result = m_page->Invoke(name, arguments);
      EXPECT_HR(result.hr, E_FAIL) << name;
      EXPECT_FALSE(result.value.asBool());
    }
  }
  EXPECT_THAT(The<Dialogs>().fileQuestions, IsEmpty());
  EXPECT_THAT(m_page->calls, IsEmpty());
}

TEST_F(DiskPageTest, TheWindowMayCloseDuringADialogAndItsDownloadsGoOn) {
  // The window closes while Invoke is still running on the page, which therefore has to outlive
  // it.
  const auto page = m_page->KeepAlive();
  ASSERT_TRUE(Click("slow", Path(L"a")));
  The<Dialogs>().onFiles = [&](const FileQuestion&) {
    EXPECT_TRUE(Desktop::RequestClose(m_page->Root()));
    return std::vector<CZQStringW>();
  };
  EXPECT_FALSE(m_page->Invoke(L"ClickDownload", {m_site, "9", "b"}).value.asBool());

  The<HttpServer>().ReleaseHeld();
  Finish();
  EXPECT_EQ(ReadBytes(Path(L"a")), "new bytes");
}

// The restart fails the test if the quit left anything of the plug-in alive or held.
TEST_F(DiskPageTest, AQuitEndsTheDownloadsAndTheirWorkingFiles) {
  DropDragsInto(Path(L"desk"));
  ASSERT_TRUE(Click("slow", Path(L"a")));
  EXPECT_TRUE(m_page->Invoke(L"DragDownload", {m_site, "9", "slow"}).value.asBool());
  // Both downloads are held at 3 bytes, one with a chosen target and one from a drop, so the quit
  // meets them midway.
  Restart(kAlice);
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());

  ASSERT_TRUE(Click("a", Path(L"a")));
  Finish();
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"a"));
  EXPECT_EQ(ReadBytes(Path(L"a")), "new bytes");
}

// A host that has told of its exit may let the plug-in go at once, with the window still open. The
// restart fails the test if anything of the plug-in is still alive or held.
TEST_F(DiskPageTest, AfterTheHostsExitThePageStartsNothing) {
  DropDragsInto(Path(L"desk"));
  The<Dialogs>().onFiles = [&](const FileQuestion&) {
    LoginFlow::BeginExit();  // While the dialog is up.
    return std::vector<CZQStringW>{Path(L"a").c_str()};
  };
  EXPECT_FALSE(m_page->Invoke(L"ClickDownload", {m_site, "9", "slow"}).value.asBool());
  // The exit was announced while the first dialog was up: the file chosen there is ignored, and
  // later calls are refused before a dialog opens, so one question is counted in all.
  EXPECT_FALSE(Click("slow", Path(L"b")));
  EXPECT_FALSE(m_page->Invoke(L"DragDownload", {m_site, "9", "slow"}).value.asBool());
  EXPECT_THAT(The<Dialogs>().fileQuestions, SizeIs(1));
  EXPECT_TRUE(The<P2PDownloader>().IsIdle());
  Restart(kAlice);
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
}

// Its working file, beside it, would not fit in a path that every program can open.
TEST_F(DiskPageTest, ATargetWithNoRoomForItsWorkingFileIsRefusedWithABox) {
  // The folder's length with its closing separator. If that is 30, the name gets 229 characters:
  // the target has 259 and just fits in MAX_PATH with its zero, while a longer name beside it does
  // not.
  const size_t folder = Path(L"a").native().size() - 1;
  const std::wstring name(MAX_PATH - 1 - folder, L'n');
  EXPECT_FALSE(Click("x", Path(name)));
  DropDragsInto(Path());
  const std::string dropped = Util::Convert::Utf8FromWS(name);
  EXPECT_TRUE(m_page->Invoke(L"DragDownload", {m_site, "9", dropped}).value.asBool());

  EXPECT_THAT(The<Dialogs>().boxes, SizeIs(2));
  EXPECT_EQ(The<Dialogs>().boxes.at(0).text, L"x could not be downloaded.");
  EXPECT_EQ(LastCaption(), Text(L"Tip_DownloadError"));
  EXPECT_THAT(The<HttpServer>().Requests(), IsEmpty());
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
}

TEST_F(DiskPageTest, OnlyANumberFromThePageKeepsTheWindowOpen) {
  // The page's script is asked when the window is to close: 1 holds it open, while true, which is
  // no number, lets it go.
  Json::Value answer = 1;
  m_page->script = [&](const ScriptCall&) { return answer; };
  EXPECT_FALSE(Desktop::RequestClose(m_page->Root()));
  answer = true;
  EXPECT_TRUE(Desktop::RequestClose(m_page->Root()));
}

TEST_F(DiskPageTest, TheLastJumpWaitsForThePage) {
  EXPECT_EQ(m_page->Url(), L"https://disk.example/?uin=10001&key=" +
                               Util::Misc::Get32ByteValueAddedSign() + L"&version=310");
  // Until the page says that it has loaded, the latest jump replaces the one before, so share 4
  // gives way to temp 5; after that a jump is told at once.
  Window()->JumpToShare(4);
  Window()->JumpToTemp(5);
  EXPECT_THAT(m_page->calls, IsEmpty());
  EXPECT_HR(m_page->Invoke(L"PageLoadComplete", {true}).hr, S_OK);
  Window()->JumpToShare(6);

  EXPECT_THAT(m_page->CallsOf(L"_kz_jump_to_temp").at(0).arguments, ElementsAre(L"5"));
  EXPECT_THAT(m_page->CallsOf(L"_kz_jump_to_share").at(0).arguments, ElementsAre(L"6"));
}

TEST_F(DiskPageTest, DroppedFilesReachThePageHoweverLongTheirPaths) {
  const auto first = WriteBytes(Path(L"a"), "a");
  const auto second = Path(std::wstring(230, L'b'));
  ASSERT_TRUE(CopyFileW(first.c_str(), second.c_str(), TRUE));
  // `gone` was not created and is left out: the page is told of 2 files, joined by *, which no
  // Windows file name can hold.
  const auto data = DragOf({first, Path(L"gone"), second});
  YKDropMessage drop{{{YKMessageId::Drop}}, data};
  m_page->Send(drop);

  EXPECT_THAT(m_page->CallsOf(L"_kz_on_upload").at(0).arguments,
              ElementsAre(L"2", first.native() + L"*" + second.native()));
}

TEST_F(DiskPageTest, ThePageShowsBoxes) {
  m_page->Invoke(L"MsgBox_Alert", {"Title", "Text", 2});
  EXPECT_FALSE(m_page->Invoke(L"MsgBox_Confirm", {"Title", "Text"}).value.asBool());
  The<Dialogs>().AnswerBoxes(IDOK);
  EXPECT_TRUE(m_page->Invoke(L"MsgBox_Confirm", {"Title", "Text", 3}).value.asBool());

  // 0x30 is a warning with OK, 0x41 information with OK and Cancel, 0x11 an error with OK and
  // Cancel. The icon follows the third argument, here 2 and 3; without it the box is informational
  // and its text is empty.
  const auto& boxes = The<Dialogs>().boxes;
  EXPECT_THAT((std::array{boxes.at(0).type, boxes.at(1).type, boxes.at(2).type}),
              ElementsAre(0x30, 0x41, 0x11));
  EXPECT_THAT((std::array{boxes[0].title, boxes[0].text, boxes[1].text}),
              ElementsAre(L"Title", L"Text", L""));
}

TEST_F(DiskPageTest, TheCloudClientIsStartedIfItIsThereAndElseInstalled) {
  // This process gets a machine registry of its own.
  HKEY created = nullptr;
  const std::wstring scratch = L"Software\\StashbayTest" + std::to_wstring(GetCurrentProcessId());
  RegCreateKeyW(HKEY_CURRENT_USER, scratch.c_str(), &created);
  const UniqueKey machine(created);
  // From here until the override is lifted, this process gets the scratch key wherever it opens
  // HKEY_LOCAL_MACHINE. The override has to go before the scratch key is deleted.
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.get());
  const std::wstring folder = Path().native();
  // The size is in bytes and includes the terminating zero: a path of 10 characters takes 22.
  RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quorvex\\Cirrum", L"Install", REG_SZ,
                  folder.c_str(), static_cast<DWORD>(2 * folder.size() + 2));

  // The registry names a folder, but the program is not in it yet, so this call asks for the
  // installer; the next one finds the file and starts it.
  m_page->Invoke(L"InstallCirrum");
  const auto program = WriteBytes(Path(L"bin\\cirrum.exe"), "");
  m_page->Invoke(L"InstallCirrum");
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegDeleteTreeW(HKEY_CURRENT_USER, scratch.c_str());

  ASSERT_EQ(The<Installer>().requests.size(), 1u);
  EXPECT_EQ(The<Installer>().requests[0].GetString("strServerMoudleName"), L"Cirrum");
  EXPECT_THAT(The<Dialogs>().opened,
              ElementsAre(testing::Pair(
                  program.native(),
                  L"/uin 10001 /key " + Util::Misc::Get32ByteValueAddedSign() + L" /trellin")));
}

// The client quits while a box, a dialog or a drag of the page is up. TearDown fails the row for a
// sink, timer or host object that the quit leaves behind.
class DiskPageQuitTest;
struct DiskPageQuit {
  const char* name;
  void (*show)(DiskPageQuitTest& test);  // Shows the box, dialog or drag, under which it quits.
};

void PrintTo(const DiskPageQuit& row, std::ostream* out) { *out << row.name; }

// The using lines make public what the base fixture protects, as the rows of the table are
// functions outside the class.
class DiskPageQuitTest : public DiskPageTest, public testing::WithParamInterface<DiskPageQuit> {
 public:
  void QuitNow() {
    // The exchange lets the first call quit and makes later ones do nothing, as the same handler
    // may run again.
    if (!std::exchange(m_quit, true)) Quit();
  }
  // Inside the first box with this caption; every box is answered `answer`.
  void QuitInBox(const CZQStringW& caption, int answer = IDYES) {
    The<Dialogs>().onBox = [this, caption, answer](const Box& box) {
      if (box.title == caption) QuitNow();
      return answer;
    };
  }
  bool Drag(const char* name = "one.txt") {
    return m_page->Invoke(L"DragDownload", {m_site, "9", name}).value.asBool();
  }

  using DiskPageTest::Click;
  using DiskPageTest::m_page;
  using DiskPageTest::m_site;
  using DiskPageTest::Path;
  bool m_quit = false;
};

// A row sets up what leads to its box, dialog or drag and then does what shows it. The save dialog
// still returns a file and the replace questions a yes, so a download that went on after the quit
// would show.
const DiskPageQuit kDiskPageQuits[] = {
    {"SaveDialog",
     [](DiskPageQuitTest& t) {
       The<Dialogs>().onFiles = [&t](const FileQuestion&) {
         t.QuitNow();
         return std::vector<CZQStringW>{t.Path(L"a").c_str()};
       };
       t.m_page->Invoke(L"ClickDownload", {t.m_site, "9", "a"});
     }},
    {"ReplaceQuestion",
     [](DiskPageQuitTest& t) {
       t.QuitInBox(Text(L"Tip_CoverOrNot"));
       t.Click("a", WriteBytes(t.Path(L"old"), "old"));
     }},
    {"OccupiedBox",
     [](DiskPageQuitTest& t) {
       t.QuitInBox(Text(L"Tip_FileIsOccupied"));
       const auto target = WriteBytes(t.Path(L"old"), "old");
       const std::ifstream inUse(target);
       t.Click("a", target);
     }},
    {"SpaceBox",
     [](DiskPageQuitTest& t) {
       t.QuitInBox(Text(L"Tip_NoFreeSpace"));
       The<FileSystem>().SetFreeSpace(4);
       t.Click("a", t.Path(L"a"));
     }},
    {"LimitBox",
     [](DiskPageQuitTest& t) {
       // Ten held downloads reach the limit, and are still running when the quit comes in the box
       // for the eleventh.
       for (int i = 0; i < 10; ++i) t.Click("slow", t.Path(std::to_wstring(i)));
       t.QuitInBox(Text(L"Tip_MaxRunningTask"));
       t.Click("a", t.Path(L"a"));
     }},
    {"FailureBox",
     [](DiskPageQuitTest& t) {
       t.QuitInBox(Text(L"Tip_DownloadError"));
       The<HttpServer>().Serve("/files/cut", {.body = "new bytes", .cutAt = 3});
       // The transfer breaks off while the loop runs, so this box may come after Click has
       // returned.
       t.Click("cut", t.Path(L"a"));
     }},
    {"Drag",
     [](DiskPageQuitTest& t) {
       The<Dialogs>().onDrag = [&t](IDataObject*) {
         t.QuitNow();
         return DROPEFFECT_NONE;
       };
       t.Drag();
     }},
    {"DropReplaceQuestion",
     [](DiskPageQuitTest& t) {
       WriteBytes(t.Path(L"desk/one.txt"), "old");
       DropDragsInto(t.Path(L"desk"));
       t.QuitInBox(Text(L"Tip_CoverOrNot"));
       t.Drag();
     }},
    {"DropNotStartedBox",
     [](DiskPageQuitTest& t) {
       DropDragsInto(t.Path(L"desk"));
       The<Faults>().Fail("p2p.create", 1);
       t.QuitInBox(Text(L"Tip_DownloadError"));
       t.Drag();
     }},
    {"ShellErrorBox",
     [](DiskPageQuitTest& t) {
       t.Drag();  // Cancelled.
       The<Dialogs>().brokenNotifyId = 1;
       t.Drag();
       The<Dialogs>().brokenNotifyId.reset();
       t.QuitInBox(Text(L"Tip_SHError"));
       t.Drag();
     }},
    {"PageAlert",
     [](DiskPageQuitTest& t) {
       t.QuitInBox(L"Title");
       t.m_page->Invoke(L"MsgBox_Alert", {"Title", "Text", 2});
     }},
    {"PageConfirm",
     [](DiskPageQuitTest& t) {
       t.QuitInBox(L"Title", IDOK);
       t.m_page->Invoke(L"MsgBox_Confirm", {"Title", "Text", 2});
     }},
};

// Nothing that the quit stopped leaves a file.
TEST_P(DiskPageQuitTest, LeavesNothingBehind) {
  GetParam().show(*this);
  // A box may come after `show` has returned, as in the FailureBox row, so the loop runs until the
  // quit has happened.
  The<Loop>().RunUntil([this] { return m_quit; });
  EXPECT_TRUE(m_quit);
  std::vector<CZQStringW> working = FilesUnder(Path());
  // Other files may stay, such as the old one in ReplaceQuestion; working files are known by their
  // .part ending.
  std::erase_if(working, [](const CZQStringW& name) { return !name.View().ends_with(L".part"); });
  EXPECT_THAT(working, IsEmpty());
  EXPECT_THAT(FilesUnder(PlainPath(L"GlobalDataMisc:")), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inside, DiskPageQuitTest, testing::ValuesIn(kDiskPageQuits),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DragDownloadTaskTest, SpeedIsShownInThousands) {
  // From 0 to half of 8'000'000'000 bytes in 1000 ms is 4000 M/s. A sample with no time passed or
  // with less done gives nothing and does not move the base: the next one counts from 0.5 at 1000
  // ms, so 4'000'000'000 bytes in 4000 s make 1000 Kb/s.
  DragDownloadTask task{.size = 8'000'000'000};
  EXPECT_EQ(task.SampleSpeed(0.5, 1000), L"4000 M/s");
  EXPECT_EQ(task.SampleSpeed(0.6, 1000), std::nullopt);
  EXPECT_EQ(task.SampleSpeed(0.4, 2000), std::nullopt);
  EXPECT_EQ(task.SampleSpeed(1.0, 4'001'000), L"1000 Kb/s");
  EXPECT_EQ(task.SampleSpeed(1.0, 5'000'000), L"0 b/s");
}

struct DropSink : CComObjectRoot, IIEDropTargetSink {
  COM_MAP(IUnknown);
  STDMETHODIMP OnDrop(IDataObject*, DWORD, POINTL, DWORD*) override { return ++drops; }
  int drops = 0;
};

TEST(DropTargetTest, OnlyFilesFromElsewhereAreDropped) {
  const auto sink = Make<DropSink>();
  const auto target = Make<CIEDropTarget>(nullptr, sink.Get());
  const auto drop = [&](const CComPtr<IDataObject>& data, CLIPFORMAT format) {
    SetGlobalData(data, format, BuildHDropFromPathArray({L"C:\\a"}));
    DWORD effect = DROPEFFECT_MOVE;
    target->DragEnter(data, 0, {}, &effect);
    target->Drop(data, 0, {}, &effect);
    return std::pair(effect, sink->drops);
  };
  // The sink is shared, so its count runs on from case to case. Text is refused; files in a
  // CIEDataObject get the copy effect but do not reach the sink; files from the other source do
  // both.
  EXPECT_THAT(drop(Make<CZQOleDataSource>(), CF_TEXT), testing::Pair(DROPEFFECT_NONE, 0));
  EXPECT_THAT(drop(Make<CIEDataObject>(), CF_HDROP), testing::Pair(DROPEFFECT_COPY, 0));
  EXPECT_THAT(drop(Make<CZQOleDataSource>(), CF_HDROP), testing::Pair(DROPEFFECT_COPY, 1));
}

}  // namespace
