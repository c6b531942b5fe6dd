/*
 * Drives the cloud drive window through the plug-in's public interfaces and reads back what its
 * page was told. Uploads, drops and close requests go in by INubiletExt, drag messages or window
 * events, and come out as script calls, message boxes, reports or log lines. Uploads wait until
 * the page raises windowFunctionMounted, and lists that fail to reach it are kept for a later try.
 * Time moves only where a test advances the loop, and named faults make chosen steps fail.
 */
#include "devhost/app/explorer.h"
#include "devhost/libs/log.h"
#include "host/account.h"
#include "host/app_box.h"
#include "host/cloud_drive.h"
#include "host/plugin_classes.h"
#include "tests/clouddrive/cloud_page_test.h"

namespace {

constexpr wchar_t kUploadFiles[] = L"PXCLIENT_UploadFiles";

class CloudWindow : public CloudPageTest {
 protected:
  static CComPtr<INubiletExt> Drive() {
    return The<Plugin>().Extension<INubiletExt>(CLSID_CCirrumExt);
  }

  // A line for each list that the page was given: its directory, then its files' names.
  Texts Uploads() const {
    Texts uploads;
    for (const Texts& call : Told(kUploadFiles)) {
      // Argument 1 is the directory and argument 0 the JSON list of files. With the test folder
      // cut from each path, files a and b sent to Mivo give the line "Mivo a b".
      CZQStringW line = call[1];
      for (const Json::Value& file : ParseScriptValue(Util::Convert::Utf8FromWS(call[0]))) {
        line +=
            L" " + Util::Convert::Utf8ToWS(file["path"].asString()).Replace(Path().native(), L"");
      }
      uploads.push_back(line);
    }
    return uploads;
  }

  CZQStringW NewFile(LPCWSTR name) const { return WriteBytes(Path(name), "abc").native(); }

  void PageAnswers(const std::optional<Json::Value>& value) {
    m_page->script = [value](const ScriptCall&) { return value; };
  }

  // Returns whether the page was highlighted meanwhile.
  bool DragAndDrop(const std::vector<std::filesystem::path>& files) {
    const auto data = DragOf(files);
    YKDropMessage message{{{YKMessageId::DragEnter}}, data};
    m_page->Send(message);
    // The highlight has to be read between the two messages, because the drop must clear it
    // whether or not the files were wanted.
    const bool highlighted = m_page->Property("highlight") == L"1";
    message.id = YKMessageId::Drop;
    m_page->Send(message);
    EXPECT_EQ(m_page->Property("highlight"), L"0");
    return highlighted;
  }
};

TEST_F(CloudWindow, HasItsEntryInTheAppBox) {
  const auto entity =
      The<Plugin>().Extension<IZQTrellinEntityExt>(CLSID_CCirrumExt, kAppBoxEntityPoint);
  Bag info;
  EXPECT_HR(entity->GetEntityInfo(GUID_NULL, info.Put()), E_FAIL);
  EXPECT_HR(entity->OnActiveApp(GUID_NULL), E_FAIL);
  ASSERT_EQ(entity->GetEntityInfo(kCloudDriveApp, info.Put()), S_OK);
  EXPECT_EQ(info.GetDWord("app_id"), 10018u);
  EXPECT_EQ(info.GetString("box_icon"), L"Stashbayres:Cirrum\\app_icon_40.png");

  EXPECT_HR(entity->OnActiveApp(kCloudDriveApp), S_OK);
  EXPECT_THAT(The<Desktop>().Windows(), SizeIs(1));
  EXPECT_TRUE(m_page->Visible());
  EXPECT_EQ(m_page->Url(), L"https://cloud.example/?uin=10001&sign=" +
                               Util::Misc::Get32ByteValueAddedSign() + L"&nick=Alice");
}

TEST_F(CloudWindow, OpensOnThePageThatIsAskedFor) {
  const CZQStringW file = NewFile(L"a");
  const Bag login = Bag::Create().Set("strKeyrinId", L"77");
  const struct {
    std::function<HRESULT()> ask;
    LPCWSTR page;
  } kCases[] = {
      {[] { return Drive()->ExploreFile(nullptr, nullptr, 0); }, L"?"},
      {[] { return Drive()->ExploreGroupFile(L" \\ ", nullptr, 0); }, L"?"},
      {[] { return Drive()->ExploreFile(L"photos", nullptr, 0); }, L"own?"},
      {[] { return Drive()->ExploreGroupFile(L"id", nullptr, 0); }, L"group?"},
      {[&] { return Drive()->UploadFile(file, nullptr, 0); }, L"own?"},
      {[&] { return Drive()->UploadGroupFile(file, nullptr, 0); }, L"group?"},
      {[&] { return Drive()->OnEvent(NubiletEvent::OpenWithLoginId, login); }, L"login?id=77&"},
  };
  for (const auto& [ask, page] : kCases) {
    // Each case starts without a window, so the address read below belongs to the page that this
    // request opened.
    ASSERT_TRUE(CloseWindow());
    ASSERT_EQ(ask(), S_OK);
    // A result of 0 means that the address starts with the expected text. A bare "?" is thus the
    // start page, which a null directory and a group id of blanks and a backslash both lead to.
    EXPECT_EQ(CloudPage()->Url().Find(CZQStringW(L"https://cloud.example/") + page), 0);
    EXPECT_TRUE(CloudPage()->Visible());
  }

  m_page = CloudPage();
  // With a window already open, the request arrives as a script call, and the missing directory
  // becomes an empty string.
  Drive()->ExploreGroupFile(L"id", nullptr, 0);
  EXPECT_THAT(Told(L"PXCLIENT_EnterGroupDir"), ElementsAre(Texts{L"id", L""}));
}

TEST_F(CloudWindow, KeepsNoWindowAfterARefusalOrAFailure) {
  CloseWindow();
  EXPECT_HR(Drive()->UploadFile(Path(L"missing").c_str(), nullptr, 0), E_FAIL);
  EXPECT_HR(Drive()->OnEvent(NubiletEvent::OpenWithLoginId, Bag::Create()), E_FAIL);
  // The layout fails once, after the window has begun to be built, so the half-made window has to
  // be taken down again. The last check shows that a later opening still works.
  The<Faults>().Fail("ui.layout", 1);
  EXPECT_HR(Drive()->UploadFile(NewFile(L"a"), nullptr, 0), E_FAIL);
  EXPECT_THAT(The<Desktop>().Windows(), IsEmpty());
  EXPECT_TRUE(OpenCloudPage().Visible());
}

TEST_F(CloudWindow, HoldsUploadsUntilThePageIsReady) {
  Drive()->UploadGroupFile(NewFile(L"g"), nullptr, 0);
  for (const LPCWSTR name : {L"a", L"gone", L"b"}) Drive()->UploadFile(NewFile(name), nullptr, 0);
  // The file exists when it is handed over and vanishes while its upload waits, so it must drop
  // out of the list without holding up a and b.
  std::filesystem::remove(Path(L"gone"));
  The<Loop>().Advance(5000);
  Invoke(L"windowFunctionMounted");
  // The lists go out 800 ms after the page reports itself mounted: nothing at 799, everything at
  // 800. The file handed over after that needs no further wait.
  The<Loop>().Advance(799);
  EXPECT_THAT(Uploads(), IsEmpty());
  The<Loop>().Advance(1);
  Drive()->UploadFile(NewFile(L"late"), nullptr, 0);
  // Waiting files are grouped by destination, one list for each. Mivo comes before Group although
  // g was handed over first.
  EXPECT_THAT(Uploads(), ElementsAre(L"Mivo a b", L"Group g", L"Mivo late"));
  EXPECT_THAT(The<Reports>().With(0x80032b3).at(0).values, ElementsAre(16, 4, 2, 0, 0, 0, 1));
}

TEST_F(CloudWindow, DescribesAFileWithItsSizeAndItsTimeInUtc) {
  const CZQStringW path = NewFile(L"a");
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // FILETIME counts steps of 100 ns from 1601, and the first number is the distance from there to
  // 1970. One millisecond is 10,000 steps, so 1,500,000,000,123 ms becomes
  // 131,444,736,001,230,000. The page must be given the milliseconds back unchanged.
  const auto time = std::bit_cast<FILETIME>(116'444'736'000'000'000 + 1'500'000'000'123 * 10'000);
  SetFileTime(file, nullptr, nullptr, &time);
  // The file was opened with no sharing, so nobody else could open it to read while this handle is
  // held.
  CloseHandle(file);
  Invoke(L"windowFunctionMounted");
  Drive()->UploadFile(path, nullptr, 0);

  const Json::Value list = ParseScriptValue(Util::Convert::Utf8FromWS(Told(kUploadFiles).at(0)[0]));
  EXPECT_EQ(list[0]["file_size"], 3);
  EXPECT_EQ(list[0]["file_attr_mtime"].asInt64(), 1'500'000'000'123);
}

TEST_F(CloudWindow, KeepsTheUploadsThatDidNotReachThePage) {
  Invoke(L"windowFunctionMounted");
  The<Faults>().Fail("web.script");
  Drive()->UploadGroupFile(NewFile(L"a"), nullptr, 0);
  The<Faults>().Clear();
  Drive()->UploadFile(NewFile(L"b"), nullptr, 0);
  Drive()->UploadFile(NewFile(L"c"), nullptr, 0);
  // The group's list failed and stayed behind. The next upload sends its own list first and then
  // the kept one, and c shows that a is not sent twice.
  EXPECT_THAT(Uploads(), ElementsAre(L"Mivo b", L"Group a", L"Mivo c"));
}

TEST_F(CloudWindow, OffersAgainWhatThePageDidNotTakeAndTellsOfWhatItNeverGot) {
  Invoke(L"windowFunctionMounted");
  PageAnswers(1);
  const auto data = DragOf({NewFile(L"dropped").GetString()});
  YKDropMessage drop{{{YKMessageId::DragEnter}}, data};
  m_page->Send(drop);
  // The page has agreed to the drag by now, so this failure hits the call that hands over the
  // dropped file.
  The<Faults>().Fail("web.script", 1);
  drop.id = YKMessageId::Drop;
  m_page->Send(drop);
  The<Faults>().Fail("web.script", 3);  // Into the group's folder, and both lists.
  Drive()->UploadGroupFile(NewFile(L"g"), nullptr, 0);
  // Even five seconds bring no new attempt. The kept lists go out when the page reports itself
  // mounted again.
  The<Loop>().Advance(5000);
  EXPECT_THAT(Uploads(), IsEmpty());

  Invoke(L"windowFunctionMounted");
  The<Loop>().Advance(800);
  EXPECT_THAT(Uploads(), ElementsAre(L"Group g", L"Current dropped"));

  The<Faults>().Fail("web.script", 2);
  Drive()->UploadFile(NewFile(L"lost"), nullptr, 0);
  ASSERT_TRUE(CloseWindow());
  // The box is shown from the loop after the window has gone, not from within the close.
  The<Loop>().RunUntilIdle();
  EXPECT_THAT(BoxTexts(),
              ElementsAre(Text(L"TEXT_UploadsNotTaken").Replace(L"$FileNames$", L"lost")));
}

// A host that quits may never run its loop again, so a box posted then would keep the plug-in
// loaded.
TEST_F(CloudWindow, OnlyLogsWhatThePageNeverGotWhenTheClientQuits) {
  Invoke(L"windowFunctionMounted");
  The<Faults>().Fail("web.script", 2);
  Drive()->UploadFile(NewFile(L"lost"), nullptr, 0);
  m_page->Root().Raise(YKEventId::BeforeClose, Bag::Create().Set("bExitProgram", true));
  Host::Current().Quit();
  EXPECT_THAT(BoxTexts(), IsEmpty());
  EXPECT_TRUE(The<Log>().Contains(L"Uploads that the page never took: lost"));
}

TEST_F(CloudWindow, TakesDroppedFilesWhenThePageWantsThem) {
  const auto a = WriteBytes(Path(L"a"), "");
  const auto b = WriteBytes(Path(L"b"), "");
  // Only the number 1 accepts a drag here. A boolean true is a refusal, unlike for queued events.
  for (const auto& refusal : std::vector<std::optional<Json::Value>>{0, true, std::nullopt}) {
    PageAnswers(refusal);
    EXPECT_FALSE(DragAndDrop({a}));
  }
  PageAnswers(1);
  // One folder or missing file turns the whole drag away, including the good file beside it.
  EXPECT_FALSE(DragAndDrop({a, Path()}));
  EXPECT_FALSE(DragAndDrop({a, Path(L"missing")}));
  m_page->SendMouse(YKMessageId::ButtonDown);
  EXPECT_FALSE(DragAndDrop({a})) << "the drag began in the page";

  // The same drag is welcome now, so the button press above must count against one drag only.
  EXPECT_TRUE(DragAndDrop({a}));
  EXPECT_TRUE(DragAndDrop({b, a}));
  EXPECT_THAT(Uploads(), ElementsAre(L"Current a", L"Current b a"));
  EXPECT_EQ(The<Reports>().Count(0x8002c7d), 1u);
  EXPECT_EQ(The<Reports>().Count(0x8002c7e), 1u);
}

TEST_F(CloudWindow, AsksThePageBeforeItCloses) {
  const char* question = R"({"MsgTitle": "Uploading", "MsgContent": "Close?", "IconType": "2"})";
  const struct {
    std::optional<Json::Value> answer;
    int button;
    bool closes;
  } kCases[] = {
      {false, IDOK, false},
      {true, IDCANCEL, true},
      {0, IDCANCEL, true},
      {std::nullopt, IDCANCEL, true},
      {"", IDCANCEL, true},
      {"[not json", IDCANCEL, true},
      {R"({"MsgTitle": "No text"})", IDCANCEL, true},
      {question, IDCANCEL, false},
      {question, IDOK, true},
  };
  for (const auto& [answer, button, closes] : kCases) {
    m_page = &OpenCloudPage();
    PageAnswers(answer);
    The<Dialogs>().AnswerBoxes(button);
    EXPECT_EQ(CloseWindow(), closes) << answer.value_or("a failed call");
  }
  // Of the nine rows only the two with a complete question show a box.
  EXPECT_THAT(BoxTexts(), ElementsAre(L"Close?", L"Close?"));
  EXPECT_EQ(The<Dialogs>().boxes.at(0).type, MB_OKCANCEL | MB_ICONWARNING);
}

TEST_F(CloudWindow, TellsAPageOfAnotherOriginNothing) {
  Invoke(L"windowFunctionMounted");
  // A false would keep the window open if the page were still asked.
  PageAnswers(false);
  m_page->GoTo(L"https://evil.example/");
  m_page->calls.clear();
  Drive()->UploadFile(NewFile(L"a"), nullptr, 0);
  EXPECT_TRUE(CloseWindow()) << "the page kept its window open";
  EXPECT_THAT(m_page->calls, IsEmpty());
}

TEST_F(CloudWindow, LeavesTheClosingToTheHostWhenTheProgramExits) {
  PageAnswers(true);
  const Bag event = Bag::Create().Set("bExitProgram", true);
  m_page->Root().Raise(YKEventId::BeforeClose, event);
  EXPECT_THAT(Told(L"PXCLIENT_BeforeCloseWindow"), ElementsAre(Texts{L"TRUE"}));
  // The event's own closing is cancelled even though the page answers true, and the page is told
  // of the exit by the argument TRUE.
  EXPECT_TRUE(event.GetBool("bCancelClose"));
}

}  // namespace
