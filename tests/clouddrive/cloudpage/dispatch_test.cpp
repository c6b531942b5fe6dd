#include "devhost/services/account.h"
#include "devhost/services/cloud_files.h"
#include "devhost/services/cloud_transfer.h"
#include "devhost/services/installer.h"
#include "devhost/services/picture_viewer.h"
#include "host/downloads.h"
#include "host/plugin_classes.h"
#include "tests/clouddrive/cloud_page_test.h"

namespace {

constexpr int64_t kFailedCode = static_cast<DWORD>(E_FAIL);
const Json::Value kUntouched;

class CloudBridge : public CloudPageTest {
 protected:
  Texts Functions() {
    Texts names;
    const Json::Value list = ParseScriptValue(Invoke(L"GetSupportFunctions").value.asString());
    for (const Json::Value& name : list["SupportFunctions"]) {
      names.push_back(Util::Convert::Utf8ToWS(name.asString()));
    }
    return names;
  }

  void ExpectNothingDone() {
    The<Loop>().RunUntilIdle();
    EXPECT_THAT(FilesUnder(Path()), IsEmpty());
    EXPECT_THAT(The<Dialogs>().opened, IsEmpty());
    EXPECT_THAT(Told(L"PXCLIENT_AddDownloadTask"), IsEmpty());
  }
};

TEST_F(CloudBridge, ListsItsFunctionsAndFindsThemInAnyCase) {
  const Texts names = Functions();
  ASSERT_THAT(names, SizeIs(45));
  EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(names.front(), L"DragDownload");
  EXPECT_EQ(names.back(), L"GetLoginData");
  EXPECT_ANSWER(Invoke(L"gETvERSION"), S_OK,
                int64_t{Version::GetMajorVer() * 100 + Version::GetMinorVer()});
}

// The accelerated downloader too, although none of the page's downloads runs on it.
TEST_F(CloudBridge, HoldsEachDownloaderFromItsStartUntilItsWindowCloses) {
  const auto manager = Query<IDownloadManager>(The<Plugin>().Component(CLSID_CDownloadManager));
  struct Held {
    DownloaderType type;
    const char* name;
    CComPtr<IDownloader> downloader = nullptr;
    ULONG holders = 0;
  } held[] = {{DownloaderType::Accelerated, "accelerated"},
              {DownloaderType::Http, "http"},
              {DownloaderType::Cloud, "cloud"}};
  for (Held& each : held) {
    ASSERT_EQ(manager->GetDownloader(each.type, each.downloader.Put()), S_OK) << each.name;
    each.holders = HoldersOf(each.downloader);
  }

  ASSERT_TRUE(CloseWindow());
  for (const Held& each : held) {
    EXPECT_EQ(HoldersOf(each.downloader), each.holders - 1) << each.name;
  }
}

TEST_F(CloudBridge, ServesOnlyTheTrustedOrigins) {
  for (const LPCWSTR url : {L"https://cloud.example", L"https://cloud.example/a?b",
                            L"HTTPS://Cloud.Example:443/", L"https://cloud.example#top"}) {
    m_page->GoTo(url);
    EXPECT_HR(Invoke(L"GetVersion").hr, S_OK) << Util::Convert::Utf8FromWS(url);
  }
  for (const LPCWSTR url :
       {L"https://cloud.example.evil.example/", L"https://cloud.examples/", L"",
        L"https://cloud.example@evil.example/", L"https://cloud.example:443@evil.example/",
        L"https://cloud.example:8443/", L"https://cloud.example:80/", L"ftp://cloud.example/",
        L"https://evil.example/https://cloud.example", L"https://evil.example\\@cloud.example/",
        L"data:text/html,https://cloud.example", L"about:blank", L"http://cloud.example/",
        L"http://cloud.example:443/"}) {
    m_page->GoTo(url);
    EXPECT_HR(Invoke(L"GetVersion").hr, E_FAIL) << Util::Convert::Utf8FromWS(url);
  }

  // Plain http only where the setting says so.
  The<Resources>().SetText(L"Domain_Cirrum_TrustedOrigins",
                           L"https://other.example:8443/ http://cloud.example");
  for (const LPCWSTR url : {L"https://other.example:8443/drive", L"http://cloud.example:80/a"}) {
    m_page->GoTo(url);
    EXPECT_HR(Invoke(L"GetVersion").hr, S_OK) << Util::Convert::Utf8FromWS(url);
  }
  m_page->GoTo(L"https://cloud.example/");
  EXPECT_HR(Invoke(L"GetVersion").hr, E_FAIL);
}

TEST_F(CloudBridge, DoesNothingForAForeignPage) {
  const Texts names = Functions();
  m_page->GoTo(L"https://cloud.example.evil.example/");
  const Json::Value path = ScriptPath(Path(L"evil.exe"));
  for (const CZQStringW& name : names) {
    SCOPED_TRACE(Util::Convert::Utf8FromWS(name));
    for (const Values& arguments :
         {Values{}, Values{path}, Values{"http://evil.example/x", "5", "x", "icon", path}}) {
      EXPECT_ANSWER(Invoke(name, arguments), E_FAIL, kUntouched);
    }
  }
  ExpectNothingDone();
  EXPECT_THAT(m_page->calls, IsEmpty());
  EXPECT_THAT(The<Dialogs>().fileQuestions, IsEmpty());
  EXPECT_THAT(The<Installer>().requests, IsEmpty());
}

TEST_F(CloudBridge, AnswersEachFunctionsFailureValueToWrongArguments) {
  const struct {
    Texts functions;
    HRESULT hr;
    Json::Value value;
  } kFailures[] = {
      {{L"DragDownload", L"DragMultiFileDownload", L"AbortDownload", L"OpenFile",
        L"OpenFileDirectory", L"ReleaseLocal"},
       E_FAIL,
       false},
      {{L"FileSign", L"StopFileSign", L"UploadFileV3", L"StopUpload", L"UploadFile",
        L"UploadFileV2", L"ResumeFile", L"ResumeFileLocal", L"GetFileSize"},
       E_FAIL,
       -1},
      {{L"SelectFiles", L"SelectFile", L"SelectFolder", L"AsyncSelectFolder",
        L"GetFolderFilesInfo"},
       E_FAIL,
       ""},
      {{L"PauseDownload", L"ResumeDownload", L"PageLoadComplete", L"CancelAsyncSelectFolder",
        L"GetFolderFilesCount", L"ReleaseFolderFilesData"},
       E_FAIL,
       kUntouched},
      {{L"GetFileSizeString"}, E_FAIL, "0"},
      {{L"PreviewDocument"}, E_FAIL, 1},
      {{L"DragFiles"}, S_FALSE, ""},
      {{L"SetEnable"}, S_OK, kFailedCode},
  };
  std::vector<Values> wrong = {Values(12, "x")};
  wrong[0][1] = "0";  // DragDownload takes any count from four on.
  for (size_t count = 0; count < 10; ++count) {
    for (const Json::Value& value : Values{1.5, Json::arrayValue, Json::nullValue}) {
      wrong.emplace_back(count, value);
    }
  }

  for (const auto& [functions, hr, value] : kFailures) {
    for (const CZQStringW& function : functions) {
      for (const Values& arguments : wrong) {
        SCOPED_TRACE(Util::Convert::Utf8FromWS(function) + " " + std::to_string(arguments.size()));
        EXPECT_ANSWER(Invoke(function, arguments), hr, value);
      }
    }
  }
  EXPECT_THAT(m_page->calls, IsEmpty());
  ExpectNothingDone();
}

TEST_F(CloudBridge, AnswersByTheKindOfMistakeWhereAFunctionTellsThemApart) {
  const struct {
    LPCWSTR function;
    Values arguments;
    HRESULT hr;
    Json::Value value;
  } kCases[] = {
      {L"ClickDownload", {"u", "5", "n"}, S_OK, false},
      {L"ClickDownload", {"u", "0", "n", "t"}, 24000001, false},
      {L"ClickDownload", {"u", 5, "n", "t"}, 24000001, false},
      {L"ClickDownload", {"u", "5", "n", ""}, 24000001, false},
      {L"RawDownloadFile", {"u", "5", "n", "t"}, S_FALSE, kUntouched},
      {L"RawDownloadFile", {"u", "5", "n", "t", 7}, E_FAIL, 24000001},
      {L"DragDownload", {"u", "", "n", "t"}, E_FAIL, false},
      {L"PauseDownload", {"unknown"}, E_FAIL, 24000005},
      {L"AllowShowMessage", {}, E_FAIL, kUntouched},
      {L"AllowShowMessage", {"x"}, S_OK, kUntouched},
      {L"PageLoadComplete", {false}, E_FAIL, kUntouched},
      {L"PageLoadComplete", {true}, E_NOTIMPL, kUntouched},
      {L"MsgBox_Alert", {"title", "text"}, E_FAIL, kUntouched},
      {L"MsgBox_Confirm", {}, E_FAIL, kUntouched},
      {L"PreviewImage", {"u"}, E_FAIL, 1},
      {L"PreviewImage", {7, 7}, E_FAIL, kUntouched},
      {L"IsCanPreviewImage", {}, S_FALSE, kUntouched},
      {L"IsCanPreviewDocument", {7}, S_FALSE, false},
      {L"OpenFileDirectory", {"", "C:\\a", "b\" /root,\"c"}, E_FAIL, false},
      {L"GetFolderFilesCount", {"x"}, E_FAIL, int64_t{UINT32_MAX}},
      {L"CancelAsyncSelectFolder", {77}, S_FALSE, kUntouched},
      {L"BrowserForFolder", {}, S_FALSE, ""},
      {L"FlashEnable", {}, E_FAIL, false},
  };
  for (const auto& [function, arguments, hr, value] : kCases) {
    SCOPED_TRACE(Util::Convert::Utf8FromWS(function));
    EXPECT_ANSWER(Invoke(function, arguments), hr, value);
  }
  EXPECT_THAT(
      Told(L"PXCLIENT_OnDownloadTaskCompleted"),
      testing::AllOf(SizeIs(3), testing::Each(Texts{L"", L"n", L"24000001", L"", L"", L"0"})));
  ExpectNothingDone();
}

TEST_F(CloudBridge, StartsNoDragForAnyTextInThePlaceOfJson) {
  int drags = 0;
  The<Dialogs>().onDrag = [&](IDataObject*) { return ++drags, DROPEFFECT_NONE; };
  const std::string file = R"({"url":"u","size":"1","name":"n","thumUrl":"","fleId":"f"})";
  for (const std::string& text : std::vector<std::string>{
           "", "nonsense", "7", "null", "[]", "{", std::string(100'000, '['),
           R"({"param":7,"filesInfo":"x","packInfo":[]})",
           R"({"param":[1,[],{"url":1}],"filesInfo":[null,[],{"url":"u","name":"n","fleId":""}]})",
           R"({"param":{"a":)" + file + R"(},"filesInfo":{"a":)" + file + "}}"}) {
    EXPECT_ANSWER(Invoke(L"DragMultiFileDownload", {text}), E_FAIL, false);
    EXPECT_ANSWER(Invoke(L"DragFiles", {text}), S_FALSE, "");
  }
  EXPECT_EQ(drags, 0);
}

TEST_F(CloudBridge, GivesThePageItsLoginData) {
  EXPECT_HR(Invoke(L"windowFunctionMounted").hr, S_OK);
  const CZQStringW version = std::to_wstring(Invoke(L"GetVersion").value.asInt());
  EXPECT_THAT(Told(L"PXCLIENT_OnLoginData"),
              ElementsAre(Texts{L"10001", Util::Misc::Get32ByteValueAddedSign(), version}));
}

TEST_F(CloudBridge, ShowsThePagesBoxes) {
  Invoke(L"MsgBox_Alert", {"Title", "Text", 3});
  Invoke(L"MsgBox_Alert", {"Title", "Text", "3"});
  EXPECT_ANSWER(Invoke(L"MsgBox_Confirm", {"Title", "Text", 2}), S_OK, false);
  The<Dialogs>().AnswerBoxes(IDOK);
  EXPECT_ANSWER(Invoke(L"MsgBox_Confirm", {"Title", "Text", 2}), S_OK, true);

  const auto& boxes = The<Dialogs>().boxes;
  ASSERT_THAT(boxes, SizeIs(4));
  EXPECT_EQ(boxes[0].title + boxes[0].text, L"TitleText");
  EXPECT_EQ(boxes[0].type, MB_ICONERROR);
  EXPECT_EQ(boxes[1].type, MB_ICONINFORMATION);
  EXPECT_EQ(boxes[2].type, MB_OKCANCEL | MB_ICONWARNING);
}

TEST_F(CloudBridge, OpensFilesAndSaysWhenTheShellCannot) {
  EXPECT_ANSWER(Invoke(L"OpenFile", {"C:\\a.txt"}), S_OK, true);
  EXPECT_ANSWER(Invoke(L"OpenFileDirectory", {"", "C:\\my files", "a.txt"}), S_OK, true);
  EXPECT_THAT(The<Dialogs>().opened,
              ElementsAre(std::pair(L"C:\\a.txt", L""),
                          std::pair(L"Explorer.exe", L"/select, \"C:\\my files\\a.txt\"")));

  The<Faults>().Fail("shell.open");
  EXPECT_ANSWER(Invoke(L"OpenFile", {"C:\\a.txt"}), E_FAIL, false);
  EXPECT_EQ(The<Reports>().Count(0x8002c81), 2u);
}

TEST_F(CloudBridge, PreviewsPicturesAndTheDocumentsThatTheServerNames) {
  EXPECT_EQ(Invoke(L"IsCanPreviewImage", {"a.JPG"}).value, true);
  EXPECT_EQ(Invoke(L"IsCanPreviewImage", {"a.jpe"}).value, false);
  EXPECT_EQ(Invoke(L"IsCanPreviewDocument", {"a.Pdf"}).value, false);
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(Invoke(L"IsCanPreviewDocument", {"a.Pdf"}).value, true);
  EXPECT_EQ(Invoke(L"IsCanPreviewDocument", {"a.exe"}).value, false);

  EXPECT_ANSWER(Invoke(L"PreviewImage", {"http://cloud.example/a.jpg", ""}), S_OK, 0);
  EXPECT_EQ(The<PictureViewer>().shown.at(0).GetString("g_bsUrl"), L"http://cloud.example/a.jpg");
  EXPECT_ANSWER(Invoke(L"PreviewDocument", {"dir", "id", "a.pdf", "5000000000"}), S_OK, 0);
  EXPECT_EQ(The<FileViewer>().shown.at(0).GetString("str_file_id"), L"dirid");
  EXPECT_EQ(The<FileViewer>().shown.at(0).GetUInt64("uint64_file_size"), 5'000'000'000u);
  The<Faults>().Fail("fileview.request");
  EXPECT_ANSWER(Invoke(L"PreviewDocument", {"dir", "id", "a.pdf", "5"}), E_FAIL, 1);
}

TEST_F(CloudBridge, AsksForThePreviewTypesFourTimesAtMost) {
  The<Loop>().RunUntilIdle();
  CloseWindow();
  The<Faults>().Fail("cloudtransfer.answer");
  The<CloudTransfer>().previewTypeRequests = 0;
  OpenCloudPage();
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(The<CloudTransfer>().previewTypeRequests, 4u);
}

TEST_F(CloudBridge, InstallsTheClientAndReportsOnlyItsOwnOutcome) {
  EXPECT_HR(Invoke(L"InstallCirrum").hr, S_OK);
  EXPECT_EQ(The<Installer>().requests.at(0).GetString("strServerMoudleName"), L"Cirrum");
  for (const LPCWSTR moduleName : {L"Cirrum", L"Another"}) {
    Installer::Finish(moduleName);
    Installer::Cancel(moduleName);
  }
  for (const DWORD id : {0x8002c83, 0x8002c8a, 0x8002c8b}) EXPECT_EQ(The<Reports>().Count(id), 1u);
}

}  // namespace
