// The download assistant's extension, its manager and its tip.
#include "devhost/libs/log.h"
#include "devhost/services/account.h"
#include "devhost/services/installer.h"
#include "devhost/services/links.h"
#include "devhost/services/login_flow.h"
#include "devhost/services/popup_tips.h"
#include "devhost/services/reports.h"
#include "devhost/ui/desktop.h"
#include "host/app_box.h"
#include "host/download_assistant.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

constexpr DWORD kForbiddenBit = 20;
constexpr DWORD kInstallReport = 0x8003861;

// Registers the external program while it lives.
class ProgramRegistration {
 public:
  // Builds the chain that COM follows from a name to a program: the ProgID gives the class id, and
  // its LocalServer32 key gives the command.
  explicit ProgramRegistration(const CZQStringW& command) {
    const CZQStringW clsid = L"{00000003-0000-4000-8000-000000000003}";
    Set(kProgId + CZQStringW(L"\\CLSID"), clsid);
    Set(L"CLSID\\" + clsid + L"\\LocalServer32", command);
  }
  // With the ProgID key gone, the name no longer leads to the class, so the end of a scope acts as
  // an uninstall.
  ~ProgramRegistration() { RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId); }

 private:
  static constexpr wchar_t kProgId[] = L"MivoMiniDL.Downloader.1";

  static void Set(const CZQStringW& key, const CZQStringW& text) {
    // The size is in bytes and includes the terminating null: a text of 2 characters takes 3 * 2 =
    // 6 bytes.
    RegSetKeyValueW(HKEY_CLASSES_ROOT, key, nullptr, REG_SZ, text.GetString(),
                    (text.GetLength() + 1) * sizeof(wchar_t));
  }
};

class AssistantTest : public PluginTest {
 protected:
  template <class Interface>
  static CComPtr<Interface> Extension() {
    return The<Plugin>().Extension<Interface>(CLSID_CDownloadAssistantExt);
  }
  static void OpenFromAppBox() { Extension<IAppLogicExt>()->OnAppActive(0, nullptr, nullptr); }

  static size_t TimesLogged(std::wstring_view text) {
    const CZQStringW log = The<Log>().Text();
    size_t times = 0;
    // Starting from -1 makes the first search begin at 0. Each later one begins a character after
    // the last hit.
    for (int at = -1; (at = log.Find(text, at + 1)) >= 0;) ++times;
    return times;
  }
};

TEST_F(AssistantTest, JudgesALinkByItsSchemeOrItsVeryEnd) {
  const std::pair<LPCWSTR, bool> links[] = {
      {L"ED2K://|file|a|", true},
      {L"MivoDL://a", true},
      {L"http://a.example/A.ZIP", true},
      {L"http://a.example/a.7z", true},
      {L"http://a.example/a.zip?from=chat", false},
      {L"http://a.example/ed2k://", false},
      {L"rm", false},
      {L"", false},
  };
  for (const auto& [url, expected] : links) {
    // The flag starts as the opposite of the expected answer, so a method that forgets to set it
    // fails the test.
    BOOL isDownload = !expected;
    const HRESULT hr = Extension<IUserDownloadExt>()->IsDownloadLinkToRich(url, 0, &isDownload);
    EXPECT_EQ(std::pair(hr, !!isDownload), std::pair(expected ? S_OK : E_FAIL, expected)) << url;
  }
}

TEST_F(AssistantTest, TakesNoDownloadAndPassesEveryClickOn) {
  BOOL handled = FALSE;
  EXPECT_HR(Extension<IUserDownloadExt>()->DownloadByUrl(L"ed2k://a", &handled), E_FAIL);
  EXPECT_FALSE(handled);

  for (const int handledBefore : {0, 1}) {
    const Bag link = Bag::Create().Set("strLinkHttp", L"http://a.example/a.exe");
    const Bag output = Bag::Create().Set("bClickLinkProc", handledBefore);
    The<DataRoutes>().Route(L"strLinkRouteName", Bag::Create().Set("pIDataInfo", link), output);
    // The handler must leave the value as it found it, whether an earlier handler had claimed the
    // click or not.
    EXPECT_EQ(output.GetInt("bClickLinkProc"), handledBefore);
  }
  EXPECT_EQ(The<DataRoutes>().arrived.size(), 2u);
  EXPECT_EQ(TimesLogged(L"start download link failed[http://a.example/a.exe]"), 1u);
}

TEST_F(AssistantTest, ReportsAClickOnATorrentUnlessTheServerForbids) {
  const auto open = [](LPCWSTR path) {
    BOOL handled = FALSE;
    // The report's number travels as hexadecimal text with a capital X and must be read as the
    // 0x8001234 that is counted below.
    const Bag request = Bag::Create().Set("OpenFileClick", L"0X8001234");
    EXPECT_HR(Extension<IUserDownloadExt>()->DownloadFile(path, &handled, request), S_OK);
    EXPECT_FALSE(handled);
    return The<Reports>().Count(0x8001234);
  };
  EXPECT_EQ(open(L"C:\\a.txt"), 0u);
  EXPECT_EQ(open(L"C:\\a.TORRENT"), 1u);

  The<Account>().controlBits.insert(kForbiddenBit);
  // The count is a running total. Staying at 1 means that the forbidden click added no report.
  EXPECT_EQ(open(L"C:\\a.torrent"), 1u);
  OpenFromAppBox();
  EXPECT_THAT(The<Installer>().requests, IsEmpty());
}

// One test, because tests that run side by side share the registry.
TEST_F(AssistantTest, OffersTheProgramUntilItIsInstalled) {
  const CZQStringW program = L"\"" + WriteBytes(Path("dl.exe"), "").native() + L"\"";
  {
    // The command names an existing file but carries an argument, and the program does not count
    // as installed in this form, so the installer is asked for it.
    const ProgramRegistration withArguments(program + L" /automation");
    OpenFromAppBox();
  }
  ASSERT_EQ(The<Installer>().requests.size(), 1u);
  EXPECT_EQ(The<Installer>().requests[0].GetString("strServerMoudleName"), L"XQDownloadAssistant");
  EXPECT_EQ(The<Reports>().Count(kInstallReport), 1u);

  // The end of another module's install must start no checks. Only the assistant's own name does,
  // and its three failed checks fit into the ten seconds.
  Installer::Finish(L"Other");
  Installer::Finish(L"XQDownloadAssistant");
  The<Loop>().Advance(10'000);
  EXPECT_EQ(TimesLogged(L"check assistant failed"), 3u);

  {
    const ProgramRegistration installed(program);
    OpenFromAppBox();
    // The bare command counts as installed, so no second request is made. The program is an empty
    // file, though, and showing it fails.
    EXPECT_EQ(The<Installer>().requests.size(), 1u);
    EXPECT_EQ(TimesLogged(L"ShowDownloadAssistant failed"), 1u);

    LoginFlow::FinishLogin();
    // The check after a login comes at exactly 122,000 ms: nothing one millisecond earlier, one
    // log line on time.
    The<Loop>().Advance(121'999);
    EXPECT_EQ(TimesLogged(L"can not show! uCount[0]"), 0u);
    The<Loop>().Advance(1);
    EXPECT_EQ(TimesLogged(L"can not show! uCount[0]"), 1u);
    Installer::Finish(L"XQDownloadAssistant");  // Found: the checks may start again.
  }

  // A login ends the checks that an install has left waiting.
  Installer::Finish(L"XQDownloadAssistant");
  CComPtr<IDownloadAssistantMgr> manager;
  The<Core>().GetHostService(__uuidof(IDownloadAssistantMgr), manager.PutVoid());
  manager->OnLoginOk();
  The<Loop>().Advance(10'000);
  // One check ran before the login ended the series, which makes 3 + 1. Left alone, the series
  // would have added three.
  EXPECT_EQ(TimesLogged(L"check assistant failed"), 4u);
}

// Notes the ids in the order of their arrival, so that the test can compare the sequence as well
// as the set.
struct TipOwner : Listener<IYKEventListener> {
  STDMETHODIMP OnYKEvent(YKEventId id, IYKElement*, IZQData*) override {
    events.push_back(id);
    return S_OK;
  }
  STDMETHODIMP OnYKNameEvent(LPCWSTR, IYKElement*, IZQData*) override { return S_OK; }

  std::vector<YKEventId> events;
};

Element* TipWindow() { return The<Desktop>().FindWindowNamed(PopupTips::kWindowName); }

TEST_F(AssistantTest, TheTipTellsItsOwnerOfClicksAndClosesTenSecondsAfterTheLast) {
  const auto tips = The<Plugin>().Create<IDownloadTaskTips>(CLSID_CDownloadTaskTips);
  const auto owner = Make<TipOwner>();
  ASSERT_EQ(tips->ShowTips(3), S_OK);
  for (const auto id : {kTipsCheckDetailsEvent, kTipsContinueEvent, kTipsTimedOutEvent}) {
    Query<IYKEventSupporter>(tips)->AddEventListener(id, owner);
  }
  EXPECT_TRUE(TipWindow()->FindVisibleText(L"Hello, Alice!"));
  EXPECT_TRUE(TipWindow()->FindVisibleText(L"Unfinished downloads: 3."));

  The<Loop>().Advance(9000);
  // Clicks every child in window order, which is why the continue event is expected before the
  // details event.
  for (Element* child : TipWindow()->Children()) child->Click();
  // The clicks come at 9 s and start the ten seconds anew. Without that the tip would close one
  // second from here.
  The<Loop>().Advance(9999);
  EXPECT_TRUE(TipWindow());
  The<Loop>().Advance(1);
  EXPECT_FALSE(TipWindow());
  EXPECT_THAT(owner->events,
              ElementsAre(kTipsContinueEvent, kTipsCheckDetailsEvent, kTipsTimedOutEvent));
}

TEST_F(AssistantTest, TheTipLeavesNoWindowBehind) {
  auto tips = The<Plugin>().Create<IDownloadTaskTips>(CLSID_CDownloadTaskTips);
  tips->ShowTips(1);
  // A second call while the tip is up changes its text, and a count of 0 has a wording of its own.
  tips->ShowTips(0);
  EXPECT_TRUE(TipWindow()->FindVisibleText(Text(L"DownloadAssistant_UnCompletedTip2")));
  // Letting go of the last reference has to close the window, as nobody else would.
  tips.Reset();
  EXPECT_FALSE(TipWindow());
}

}  // namespace
