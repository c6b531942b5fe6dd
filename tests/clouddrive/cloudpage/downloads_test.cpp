#include <wininet.h>

#include <fstream>

#include "devhost/app/explorer.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/log.h"
#include "devhost/services/cloud_files.h"
#include "devhost/services/cloud_sdk/sdk_uploads.h"
#include "devhost/services/http/http_job.h"
#include "devhost/services/http/http_server.h"
#include "tests/clouddrive/cloud_page_test.h"

namespace {

constexpr wchar_t kAdded[] = L"PXCLIENT_AddDownloadTask";
constexpr wchar_t kCompleted[] = L"PXCLIENT_OnDownloadTaskCompleted";
constexpr char kContent[] = "0123456789";
constexpr char kCookie[] = "ticket=f00dfeed";

class CloudDownloads : public CloudPageTest {
 protected:
  void SetUp() override {
    CloudPageTest::SetUp();
    The<Log>().AddSecret(L"f00dfeed");
  }

  static Json::Value Serve(const std::string& path, HttpResponse response = {.body = kContent}) {
    return ScriptText(The<HttpServer>().Serve(path, response));
  }
  // Stops half way, until the test releases it.
  static Json::Value ServeHeld() { return Serve("/held", {.body = kContent, .holdAt = 5}); }

  InvokeResult Download(const Json::Value& url, const std::wstring& name, bool forceHttp = false) {
    return Invoke(L"RawDownloadFile",
                  {url, "10", "page name", "icon", ScriptPath(Path(name)), kCookie, forceHttp});
  }
  Json::Value LastTaskId() const { return ScriptText(Told(kAdded).back()[0]); }

  static CZQStringW TextAbout(LPCWSTR key, LPCWSTR fileName) {
    return Text(key).Replace(L"$FileName$", fileName);
  }
};

class CloudDownloadsOnEach : public CloudDownloads, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Downloader, CloudDownloadsOnEach, testing::Bool(),
                         [](const auto& http) { return http.param ? "Http" : "Cloud"; });

TEST_P(CloudDownloadsOnEach, SavesWhereTheUserChoseAndKeepsThePagePosted) {
  const Json::Value url = Serve("/a", {.body = kContent, .cookie = kCookie});
  The<Dialogs>().ChooseFiles({Path(L"mine.txt")});
  EXPECT_ANSWER(Invoke(L"ClickDownload", {url, "10", "a.txt", "icon", kCookie, GetParam()}), S_OK,
                true);
  ASSERT_TRUE(AwaitTold(kCompleted));

  EXPECT_EQ(ReadBytes(Path(L"mine.txt")), kContent);
  EXPECT_EQ(The<Dialogs>().fileQuestions.at(0).proposedName, L"a.txt");
  const CZQStringW id = Told(kAdded).at(0)[0];
  EXPECT_THAT(Told(kAdded), ElementsAre(Texts{id, L"mine.txt", L"10", Path().native(), L"icon",
                                              L"0", L"1", The<HttpServer>().Url("/a")}));
  EXPECT_THAT(Told(L"PXCLIENT_OnDownloadTaskBegin"), ElementsAre(Texts{id}));
  EXPECT_THAT(Told(kCompleted),
              ElementsAre(Texts{id, Path(L"mine.txt").native(), L"0", L"", L"", L"0"}));
}

TEST_P(CloudDownloadsOnEach, PausesResumesAndPointsAtThePartialFile) {
  const std::string content = ReadBytes(WriteNoise(Path(L"original"), kMiB));
  Invoke(L"RawDownloadFile",
         {Serve("/a", {.body = content, .holdAt = kMiB / 2}), std::to_string(kMiB), "a", "icon",
          ScriptPath(Path(L"a")), "", GetParam()});
  const Json::Value id = LastTaskId();
  ASSERT_TRUE(Await([&] {
    const auto progress = Told(L"PXCLIENT_OnDownloadTaskProcessing");
    return !progress.empty() && progress.back()[1] == L"0.50";
  }));

  Invoke(L"OpenFileDirectory", {id, ScriptPath(Path()), "a"});
  EXPECT_EQ(The<Dialogs>().opened.at(0).second,
            L"/select, \"" + Path(GetParam() ? L"a.tdl" : L"a.pxdl").native() + L"\"");

  EXPECT_ANSWER(Invoke(L"PauseDownload", {id}), S_OK, 0);
  EXPECT_THAT(Told(L"PXCLIENT_OnDownloadTaskPause"), SizeIs(1));
  The<HttpServer>().ReleaseHeld();
  EXPECT_ANSWER(Invoke(L"ResumeDownload", {id}), S_OK, 0);
  EXPECT_THAT(Told(L"PXCLIENT_OnDownloadTaskResume"), SizeIs(1));
  ASSERT_TRUE(AwaitTold(kCompleted));
  EXPECT_TRUE(HaveSameBytes(Path(L"a"), Path(L"original")));
}

TEST_P(CloudDownloadsOnEach, AbortingOrClosingTheWindowLeavesNoFile) {
  Download(ServeHeld(), L"closed", GetParam());
  Download(ServeHeld(), L"aborted", GetParam());
  // The two working files, leaving out the records of where they come from.
  ASSERT_TRUE(Await([&] {
    return std::ranges::count_if(FilesUnder(Path()), [](const CZQStringW& name) {
             return !name.View().ends_with(L".origin");
           }) == 2;
  }));

  EXPECT_ANSWER(Invoke(L"AbortDownload", {LastTaskId()}), S_OK, true);
  EXPECT_ANSWER(Invoke(L"AbortDownload", {LastTaskId()}), E_FAIL, false);
  EXPECT_THAT(Told(L"PXCLIENT_OnDownloadTaskCancel"), SizeIs(1));
  EXPECT_TRUE(CloseWindow());
  The<HttpServer>().ReleaseHeld();
  EXPECT_TRUE(Await([&] { return FilesUnder(Path()).empty(); }));
  EXPECT_THAT(Told(kCompleted), IsEmpty());
}

TEST_P(CloudDownloadsOnEach, APageOfAnotherOriginHearsNothingOfTheDownloadsBeforeIt) {
  Download(ServeHeld(), L"a", GetParam());
  m_page->GoTo(L"https://evil.example/");
  m_page->calls.clear();
  The<HttpServer>().ReleaseHeld();
  const std::wstring completed = L"FileName(" + Path(L"a").native() + L")  ErrorCode(0)";
  ASSERT_TRUE(Await([&] { return The<Log>().Contains(completed); }));
  EXPECT_EQ(ReadBytes(Path(L"a")), kContent);
  EXPECT_THAT(m_page->calls, IsEmpty());
}

TEST_P(CloudDownloadsOnEach, ThePageMayCloseItsWindowInsideAnyNotification) {
  for (const LPCWSTR function : {kAdded, L"PXCLIENT_OnDownloadTaskBegin", kCompleted}) {
    m_page = &OpenCloudPage();
    m_page->script = [function](const ScriptCall& call) {
      if (call.function == function) CloseWindow();
      return Json::Value();
    };
    Download(Serve("/a"), function, GetParam());
    EXPECT_TRUE(Await([] { return !CloudPage(); }));
  }
}

// The cloud drive hands out the files that it holds, and nothing else that a name can reach from
// its folder: no device, no folder, nothing above it.
TEST_P(CloudDownloadsOnEach, OnlyAFileThatTheDriveHoldsComesDown) {
  const std::filesystem::path drive = Host::Current().SharedFolder(L"cloud");
  WriteBytes(drive / L"stored", kContent);
  std::filesystem::create_directory(drive / L"folder");
  size_t downloads = 0;
  for (const LPCWSTR name : {L"nul.txt", L"con", L"folder", L"..", L"stored.", L"stored"}) {
    SCOPED_TRACE(name);
    const bool held = std::wstring_view(name) == L"stored";
    Download(ScriptText(SdkUploads::UrlOf(name)), L"copy", GetParam());
    ASSERT_TRUE(AwaitTold(kCompleted, ++downloads));
    EXPECT_EQ(Told(kCompleted).back()[2], CZQStringW(held ? L"0" : L"404"));
    EXPECT_EQ(std::filesystem::exists(Path(L"copy")), held);
  }
  EXPECT_EQ(ReadBytes(Path(L"copy")), kContent);
}

TEST_P(CloudDownloadsOnEach, AFileThatTheUserLetsReplaceStaysUntilTheNewOneIsWhole) {
  WriteBytes(Path(L"old"), "old");
  The<Dialogs>().AnswerBoxes(IDYES);
  Download(Serve("/gone", {.status = 404}), L"old", GetParam());
  ASSERT_TRUE(AwaitTold(kCompleted));
  Download(ServeHeld(), L"old", GetParam());
  EXPECT_ANSWER(Invoke(L"AbortDownload", {LastTaskId()}), S_OK, true);
  The<Loop>().Advance(1000);
  EXPECT_EQ(ReadBytes(Path(L"old")), "old");

  The<HttpServer>().ReleaseHeld();
  Download(Serve("/a"), L"old", GetParam());
  ASSERT_TRUE(AwaitTold(kCompleted, 2));
  EXPECT_EQ(ReadBytes(Path(L"old")), kContent);
}

// The box shows once the downloader's call has returned, and the client may quit under it.
TEST_P(CloudDownloadsOnEach, TheClientMayQuitUnderTheBoxOfAFailure) {
  const int destroyedBefore = HttpClientsDestroyedInTheirOwnCalls();
  bool asked = false;
  The<Dialogs>().onBox = [&](const Box&) {
    asked = true;
    Quit();
    return IDOK;
  };
  Download(Serve("/gone", {.status = 404}), L"gone", GetParam());
  EXPECT_TRUE(Await([&] { return asked; }));
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
  // Of the plug-in's own client. The SDK's stand-in lets its own go inside its call, as it may.
  if (GetParam()) {
    EXPECT_EQ(HttpClientsDestroyedInTheirOwnCalls(), destroyedBefore);
  }
}

// Before any request, in the words of the other downloads; the answer is the page's own refusal.
TEST_P(CloudDownloadsOnEach, ATargetThatCannotBeWrittenIsRefusedInWords) {
  create_directories(Path(L"adir"));
  WriteBytes(Path(L"file"), "mine");
  const struct {
    std::wstring target;
    LPCWSTR text;
    std::filesystem::path where;
  } cases[] = {
      {Path(L"none\\x.bin"), L"Tip_FolderNotExist", Path(L"none")},
      {Path(L"file\\x.bin"), L"Tip_FolderIsFile", Path(L"file")},
      {Path(L"adir"), L"Tip_TargetIsFolder", Path(L"adir")},
      {L"\\\\?\\" + Path(L"x.bin.").native(), L"Tip_NameOutOfReach", Path(L"x.bin.")},
  };
  const Json::Value url = Serve("/a");
  for (const auto& [target, text, where] : cases) {
    SCOPED_TRACE(Util::Convert::Utf8FromWS(target.c_str()));
    EXPECT_ANSWER(Invoke(L"RawDownloadFile",
                         {url, "10", "x.bin", "icon", ScriptPath(target), "", GetParam()}),
                  E_FAIL, 24000002);
    EXPECT_EQ(BoxTexts().back(), Text(text).Replace(L"$s1$", where.c_str()));
  }
  The<Dialogs>().ChooseFiles({Path(L"none\\x.bin")});
  EXPECT_ANSWER(Invoke(L"ClickDownload", {url, "10", "x.bin", "icon", "", GetParam()}), 24000002,
                false);
  EXPECT_EQ(BoxTexts().back(), Text(L"Tip_FolderNotExist").Replace(L"$s1$", Path(L"none").c_str()));

  The<Loop>().Advance(1000);
  EXPECT_THAT(The<HttpServer>().Requests(), IsEmpty());
  EXPECT_THAT(Told(kAdded), IsEmpty());
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"file"));
  EXPECT_EQ(ReadBytes(Path(L"file")), "mine");
}

TEST_F(CloudDownloads, FallsBackOnTheBrowsersCookie) {
  const Json::Value url = Serve("/a", {.body = kContent, .cookie = kCookie});
  ASSERT_TRUE(InternetSetCookieA(url.asCString(), nullptr, kCookie));
  DownloadThroughPage(*m_page, The<HttpServer>().Url("/a"), 10, Path(L"a"));
  EXPECT_EQ(ReadBytes(Path(L"a")), kContent);
}

TEST_F(CloudDownloads, TellsTheUserOfAFailureUnlessThePageSaysNotTo) {
  const Json::Value url = Serve("/gone", {.status = 404});
  // A flag that is not a boolean says nothing.
  for (const Json::Value& flag : Values{"false", 0}) {
    EXPECT_ANSWER(Invoke(L"SetEnable", {"PromptDownloadFail", flag}), S_OK,
                  int64_t{static_cast<DWORD>(E_FAIL)});
  }
  Download(url, L"first");
  ASSERT_TRUE(AwaitTold(kCompleted));
  EXPECT_ANSWER(Invoke(L"SetEnable", {"promptdownloadfail", false}), S_OK, 0);
  Download(url, L"second");
  ASSERT_TRUE(AwaitTold(kCompleted, 2));

  EXPECT_NE(Told(kCompleted)[0][2], L"0");
  EXPECT_THAT(BoxTexts(), ElementsAre(TextAbout(L"TEXT_DownloadError", L"first")));
}

TEST_F(CloudDownloads, ReplacesAFileOnlyWhenTheDownloadIsCertainToStart) {
  const Json::Value url = Serve("/a");
  const auto expectKept = [&](LPCWSTR why) {
    SCOPED_TRACE(Util::Convert::Utf8FromWS(why));
    EXPECT_ANSWER(Download(url, L"old"), E_FAIL, 24000002);
    EXPECT_EQ(BoxTexts().back(), TextAbout(why, L"old"));
    EXPECT_EQ(ReadBytes(Path(L"old")), "old");
  };
  WriteBytes(Path(L"old"), "old");
  expectKept(L"TEXT_CoverOrNot");

  The<Dialogs>().AnswerBoxes(IDYES);
  {
    const std::ifstream reader(Path(L"old"));
    expectKept(L"TEXT_FileIsOccupied");
  }
  The<FileSystem>().SetFreeSpace(7);
  expectKept(L"TEXT_NoFreeSpace");

  The<FileSystem>().SetFreeSpace(8);
  EXPECT_ANSWER(Download(url, L"old"), S_OK, 0);
  EXPECT_EQ(Told(kAdded).at(0)[5], L"1");
  ASSERT_TRUE(AwaitTold(kCompleted));
  EXPECT_EQ(ReadBytes(Path(L"old")), kContent);
}

TEST_F(CloudDownloads, KeepsTheOldFileWhenTheWindowClosesUnderTheQuestion) {
  WriteBytes(Path(L"old"), "old");
  The<Dialogs>().onBox = [](const Box&) { return CloseWindow(), IDYES; };
  EXPECT_HR(Download(Serve("/a"), L"old").hr, E_FAIL);
  EXPECT_EQ(ReadBytes(Path(L"old")), "old");
}

TEST_F(CloudDownloads, RunsTenAtOnceAndNeverTwoIntoOneFile) {
  const Json::Value url = ServeHeld();
  Download(url, L"0");
  EXPECT_ANSWER(Download(url, L"0"), E_FAIL, 24000002);
  EXPECT_THAT(BoxTexts(), ElementsAre(TextAbout(L"TEXT_FileIsOccupied", L"0")));
  for (int i = 1; i < 10; ++i) Download(url, std::to_wstring(i));

  The<Dialogs>().AnswerBoxes(IDYES);
  The<Dialogs>().ChooseFiles({WriteBytes(Path(L"old"), "old")});
  EXPECT_ANSWER(Invoke(L"ClickDownload", {url, "10", "name", "icon"}), 24000003, true);
  EXPECT_THAT(Told(kCompleted), ElementsAre(Texts{L"", L"name", L"24000003", L"", L"", L"0"}));
  EXPECT_EQ(ReadBytes(Path(L"old")), "old");

  Invoke(L"AbortDownload", {LastTaskId()});
  EXPECT_ANSWER(Download(url, L"next"), S_OK, 0);
}

class CloudDrags : public CloudDownloads {
 protected:
  static Json::Value File(const std::string& name) {
    Json::Value file = ParseScriptValue(R"({"size": "10", "thumUrl": ""})");
    file["url"] = Serve("/file", {.body = kContent, .cookie = kCookie});
    file["name"] = name;
    file["fleId"] = "id of " + name;
    file["cookie"] = kCookie;
    return file;
  }

  // Both functions' lists, and whatever else the request shall hold.
  static Values Request(const std::vector<std::string>& names, const std::string& rest = "{}") {
    Json::Value request = ParseScriptValue(rest);
    for (const std::string& name : names) request["param"].append(File(name));
    request["filesInfo"] = request["param"];
    return {Json::FastWriter().write(request)};
  }

  static std::string Pack(const std::string& more = "") {
    return R"({"packInfo": {"name": "../all.zip", "url": ")" + Serve("/pack").asString() + "\"}" +
           more + "}";
  }

  Texts DroppedAfter(size_t downloads) {
    EXPECT_TRUE(AwaitTold(kCompleted, downloads));
    EXPECT_THAT(Told(kAdded), SizeIs(downloads));
    EXPECT_THAT(FilesUnder(PlainPath(L"GlobalDataMisc:")), IsEmpty()) << "a placeholder is left";
    return FilesUnder(Path());
  }
};

TEST_F(CloudDrags, EndsWithTheRealFileInTheDropFolder) {
  DropDragsInto(Path());
  EXPECT_ANSWER(Invoke(L"DragDownload", {Serve("/a"), "10", "报告.txt", ""}), S_OK, true);
  EXPECT_THAT(DroppedAfter(1), ElementsAre(L"报告.txt"));
  EXPECT_EQ(ReadBytes(Path(L"报告.txt")), kContent);
  EXPECT_EQ(Told(kAdded)[0][6], L"0") << "not started by a click";
}

TEST_F(CloudDrags, TellsThePageOfADropWhoseDownloadCannotStart) {
  DropDragsInto(Path());
  The<Faults>().Fail("sdk.addTask", 1);
  EXPECT_ANSWER(Invoke(L"DragDownload", {Serve("/a"), "10", "a.txt", ""}), S_OK, true);
  EXPECT_THAT(Told(kAdded), IsEmpty());
  ASSERT_THAT(Told(kCompleted), SizeIs(1));
  EXPECT_EQ(Told(kCompleted)[0][1], L"a.txt");
  EXPECT_NE(Told(kCompleted)[0][2], L"0");
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
}

TEST_F(CloudDrags, NoNameLeadsOutOfTheDropFolder) {
  DropDragsInto(Path(L"drop"));
  Invoke(L"DragMultiFileDownload", Request({"..\\a.exe", "C:/b:stream", ".."}));
  Invoke(L"DragFiles", Request({"x"}, Pack()));
  EXPECT_THAT(DroppedAfter(4),
              ElementsAre(L"drop\\a.exe", L"drop\\all.zip", L"drop\\b_stream", L"drop\\tempFile"));
}

TEST_F(CloudDrags, StopsAtTheFirstFileThatIsRefused) {
  DropDragsInto(Path());
  Invoke(L"DragMultiFileDownload", Request({"a", "A", "b"}));
  EXPECT_THAT(DroppedAfter(1), ElementsAre(L"a"));
  EXPECT_THAT(BoxTexts(), ElementsAre(TextAbout(L"TEXT_FileIsOccupied", L"A")));
}

TEST_F(CloudDrags, ADropPastTheLimitShowsOneBoxAndTellsThePageOfEachFileLeft) {
  DropDragsInto(Path());
  std::vector<std::string> names;
  for (int i = 0; i < 13; ++i) names.push_back("f" + std::to_string(i));
  Invoke(L"DragMultiFileDownload", Request(names));
  ASSERT_TRUE(AwaitTold(kCompleted, 13));

  EXPECT_THAT(Told(kAdded), SizeIs(10));
  EXPECT_THAT(BoxTexts(),
              ElementsAre(Text(L"TEXT_MaxRunningTask").Replace(L"$MaxRunningTask$", L"10")));
  Texts refused;
  for (const Texts& told : Told(kCompleted)) {
    if (told[2] == L"24000003") refused.push_back(told[1]);
  }
  EXPECT_THAT(refused, ElementsAre(L"f10", L"f11", L"f12"));
  EXPECT_THAT(FilesUnder(Path()), SizeIs(10));
}

TEST_F(CloudDrags, LeavesTheDownloadToAPageThatGaveAHandle) {
  DropDragsInto(Path());
  Invoke(L"DragFiles", Request({"a"}, Pack(R"(, "dataHandle": "h7")")));
  EXPECT_THAT(Told(L"PXCLIENT_OnDragDownload"), ElementsAre(Texts{L"h7", Path().native()}));
  EXPECT_THAT(DroppedAfter(0), IsEmpty());
}

TEST_F(CloudDrags, TakesNeitherASwitchedOffPackNorAnythingOfACancelledDrag) {
  EXPECT_NE(Invoke(L"DragFiles", Request({"x"}, Pack(R"(, "dataHandle": "h7")"))).value, "");
  DropDragsInto(Path());
  Invoke(L"DragMultiFileDownload", Request({"a"}));
  Invoke(L"DragFiles", Request({"b"}, Pack(R"(, "enablePackDownload": "0")")));
  EXPECT_THAT(DroppedAfter(2), ElementsAre(L"a", L"b"));
}

TEST_F(CloudDrags, TellsThePageOnceOfItsOwnDragOnAChat) {
  constexpr wchar_t kSend[] = L"PXCLIENT_OnSendDragFiles";
  CComPtr<IDataObject> dragged;
  The<Dialogs>().onDrag = [&](IDataObject* data) { return dragged = data, DROPEFFECT_COPY; };
  Invoke(L"DragFiles", Request({"another client's"}));
  const auto foreign = dragged;
  const Json::Value key = Invoke(L"DragFiles", Request({"a", "b"})).value;

  ASSERT_TRUE(DropCloudFiles(foreign));
  The<Loop>().RunUntilIdle();
  EXPECT_THAT(Told(kSend), IsEmpty());

  ASSERT_TRUE(DropCloudFiles(dragged));
  The<Loop>().RunUntilIdle();
  EXPECT_THAT(Told(kSend), ElementsAre(Texts{Util::Convert::Utf8ToWS(key.asString()), L"0", L"1",
                                             std::to_wstring(kGroupUin)}));
}

TEST_F(CloudDrags, ADragThatThePageStartsDuringAnotherIsRefusedAndTheFirstLands) {
  DropDragsInto(Path());
  const auto drop = std::move(The<Dialogs>().onDrag);
  std::optional<InvokeResult> inner;
  The<Dialogs>().onDrag = [&](IDataObject* data) {
    if (!inner) {
      inner.emplace();
      inner = Invoke(L"DragDownload", {Serve("/b"), "10", "b.txt", ""});
    }
    return drop(data);
  };
  EXPECT_ANSWER(Invoke(L"DragDownload", {Serve("/a"), "10", "a.txt", ""}), S_OK, true);
  ASSERT_TRUE(inner);
  EXPECT_ANSWER(*inner, E_FAIL, false);
  EXPECT_THAT(DroppedAfter(1), ElementsAre(L"a.txt"));
}

TEST_F(CloudDrags, TheWindowMayCloseDuringTheDrag) {
  The<Dialogs>().onDrag = [](IDataObject*) { return CloseWindow(), DROPEFFECT_NONE; };
  Invoke(L"DragFiles", Request({"a"}));
  EXPECT_THAT(DroppedAfter(0), IsEmpty());
}

}  // namespace
