// The preview manager and its window, against the preview service.
#include "devhost/app/message_card.h"
#include "devhost/app/previews.h"
#include "devhost/libs/log.h"
#include "devhost/services/account.h"
#include "devhost/services/reports.h"
#include "devhost/services/transfer/group_space.h"
#include "groupfile/controls/preview/work_area.h"
#include "host/previewer.h"
#include "tests/support/host_test.h"
#include "tests/support/slots.h"

using enum PreviewFace;
using testing::EndsWith;
using testing::StartsWith;

namespace {

// Once parsed, the key contains a quotation mark: s3"cret. Code that ends the value at the first
// quotation mark would leave the rest of it behind. The blank before the colon is valid JSON that
// a plain text search could miss.
constexpr char kGoodReply[] =
    R"({"preInfo":[{"rkey" : "s3\"cret","dns":"preview.quorvex.example","port":8443}]})";

// The usual course of a test is Reply() to set what the key request gets, Open() to send that
// request through the manager, and AwaitReply() to let the answer in. After that the window's
// face, its texts and the WebElement's navigations show what became of it. Reply() must come
// before Open(), or the request meets whatever was served before.
class PreviewTest : public PluginTest {
 protected:
  static CComPtr<IGroupFilePreviewerMgr> Manager() {
    CComPtr<IGroupFilePreviewerMgr> manager;
    The<Core>().GetHostService(__uuidof(IGroupFilePreviewerMgr), manager.PutVoid());
    return manager;
  }

  SharedFile Share(const CZQStringW& name) {
    return The<GroupSpace>().Share(WriteBytes(Path(L"source"), "bytes"), {.name = name}).value();
  }

  // The defaults describe a file that need not exist in the group space, which is enough for tests
  // that serve their own reply. The source given here comes back as src=objmsg in the page's
  // address.
  static HRESULT Open(const CZQStringW& name = L"a.pdf", const CZQStringW& path = L"/102/abc",
                      const CZQStringW& bus = L"102") {
    return Manager()->OpenPreview(0, Bag::Create()
                                         .Set("strRemotePath", path)
                                         .Set("strBusinessId", bus)
                                         .Set("dwGroupId", kGroupUin)
                                         .Set("strFileName", name)
                                         .Set("strSource", L"objmsg"));
  }

  static void Reply(HttpResponse response) {
    The<HttpServer>().Serve(PreviewService::kKeyPath, std::move(response));
  }

  // The clock stands still meanwhile, so that a slow machine does not run into the time-out.
  void AwaitReply() {
    // The answer is recognised by this line in the log. Each round sleeps for real time and then
    // runs only what is already due, up to 30,000 rounds.
    constexpr std::wstring_view kLine = L"CGI拉取返回";
    int at = -1;
    for (int tries = 0; tries < 30'000 && at < 0; ++tries) {
      Sleep(1);
      The<Loop>().RunUntilIdle();
      // The search starts behind the previous match, so a second call waits for a second reply
      // instead of finding the first one again.
      at = The<Log>().Text().Find(kLine, m_logRead);
    }
    ASSERT_GE(at, 0);
    m_logRead = at + 1;
  }

  // Leaves the page loading, for the test to speak for it.
  WebElement& OpenSilentPage(const CZQStringW& name = L"a.pdf") {
    The<PreviewService>().silentPages = true;
    Reply({.body = kGoodReply});
    // This has to be an EXPECT, because a fatal assertion needs a function that returns void.
    EXPECT_HR(Open(name), S_OK);
    AwaitReply();
    return *WebElement::In(*PreviewWindow());
  }

  // Reads the text whatever face is shown, so after a success it may still be that of an earlier
  // error.
  static CZQStringW Detail() { return PreviewWindow()->Find(L"detail")->Text(); }
  static bool OffersRetry() { return PreviewWindow()->Find(L"LinkStatic")->Visible(); }

 private:
  // Where AwaitReply() goes on reading: one character past the start of the last line it found.
  int m_logRead = 0;
};

TEST_F(PreviewTest, AMessagesLinkLeadsToThePageOfItsFile) {
  // A second file in the group, so that the link could lead to the wrong one.
  Share(L"other.zip");
  ASSERT_TRUE(CardOf(Share(L"drawings.zip")).Click(L"GroupFileShare_Preview"));
  AwaitReply();
  EXPECT_EQ(ShownPreviewFace(), Page);
  EXPECT_THAT(The<PreviewService>().shown, ElementsAre(L"drawings.zip"));
}

TEST_F(PreviewTest, ShowsFilesOneAfterAnotherInOneWindowAndLogsNoKey) {
  ASSERT_EQ(Open(L"plan.pdf", Share(L"plan.pdf").RemotePath()), S_OK);
  EXPECT_EQ(ShownPreviewFace(), Loading);
  // A request under way blocks the next one. Once its reply is in, as below, another file may be
  // opened.
  EXPECT_HR(Open(), E_FAIL) << "while the first request is under way";
  AwaitReply();
  EXPECT_EQ(ShownPreviewFace(), Page);

  ASSERT_EQ(Open(L"notes.txt", Share(L"notes.txt").RemotePath()), S_OK);
  EXPECT_EQ(ShownPreviewFace(), Loading);
  AwaitReply();
  // Goes far beyond the 15,000 that a page may take to load. A timer left over from either page
  // would turn the face to Error here.
  The<Loop>().Advance(60'000);
  EXPECT_EQ(ShownPreviewFace(), Page);
  EXPECT_THAT(The<PreviewService>().shown, ElementsAre(L"plan.pdf", L"notes.txt"));
  // Both addresses went to the same element, which shows that the window was reused. The report
  // counts the two previews that began, not the refused call.
  EXPECT_EQ(WebElement::In(*PreviewWindow())->navigations.size(), 2u);
  EXPECT_EQ(The<Reports>().Count(0x8004187), 2u);
}

TEST_F(PreviewTest, TheConfigurationAdmitsFilesByExtensionAndSize) {
  // Each entry maps a size limit to the extensions it covers. An extension listed twice gets the
  // larger limit: pptx passes at 200, while docx stops after 100.
  The<Account>().serverConfig[1030] = MakeSwitches({{L"100", L"docx|pptx"}, {L"200", L"pptx"}});
  const struct {
    LPCWSTR name;
    DWORD size;
    BOOL admitted;
  } cases[] = {{L"a.docx", 100, TRUE}, {L"a.docx", 101, FALSE}, {L"a.pptx", 200, TRUE},
               {L"a.b.doc", 1, TRUE},  {L"a.DOCX", 1, FALSE},   {L"docx", 1, FALSE}};
  // The table also pins the matching. The extension is what follows the last dot, upper case does
  // not match, and a name without a dot is refused. The extension doc passes although the lists
  // spell docx.
  for (const auto& [name, size, admitted] : cases) {
    EXPECT_EQ(Manager()->LoadPreviewConfig(name, size), admitted) << name << " " << size;
  }
  // Without a configuration nothing is admitted, not even a name and size that passed before.
  The<Account>().serverConfig.erase(1030);
  EXPECT_FALSE(Manager()->LoadPreviewConfig(L"a.docx", 1));
}

TEST_F(PreviewTest, TheSendersPathCannotAddFieldsToTheForm) {
  // Both the path and the business id carry characters that separate form fields. They must arrive
  // percent-encoded as UTF-8: & as %26, = as %3D, the blank as %20 and é as %C3%A9. The leading
  // /102/ is not sent, which leaves /x.
  ASSERT_EQ(Open(L"a.pdf", L"/102//x&gc=1 é", L"102&a=b"), S_OK);
  AwaitReply();
  const HttpRequest request = The<HttpServer>().Requests().back();
  EXPECT_THAT(request.body, EndsWith("&gc=500001&bs=102%26a%3Db&fp=/x%26gc%3D1%20%C3%A9"));
  // The account's number is padded to ten digits behind an o, so 10001 becomes o0000010001.
  EXPECT_THAT(
      request.Header("cookie"),
      StartsWith("skey=" + The<Account>().LoginValue(Account::kSessionKey) + "; uin=o0000010001;"));
}

TEST_F(PreviewTest, ThePageAddressFollowsTheFileType) {
  // Only the part behind the quotation mark is registered, which is what a value cut off too early
  // would leave in the log.
  The<Log>().AddSecret(L"cret");
  // The extension chooses the part after the #, here regardless of case. For xls that part stays
  // empty, though the page is still opened.
  const std::pair<LPCWSTR, LPCWSTR> cases[] = {
      {L"r.DOCX", L"https://preview.quorvex.example:8443/document?type=2&rkey=s3\"cret"},
      {L"a.7z", L"https://preview.quorvex.example:8443/archive?type=15&rkey=s3\"cret"},
      {L"a.txt", L"https://preview.quorvex.example:8443/text?type=16&rkey=s3\"cret"},
      {L"a.xls", L""}};
  for (const auto& [name, list] : cases) {
    // The pages stay silent and the window is reused, so the latest navigation belongs to this
    // row.
    EXPECT_EQ(OpenSilentPage(name).navigations.back(),
              CZQStringW(L"https://preview.quorvex.example/preview.html?src=objmsg#") + list);
  }
  const Cookie& key = WebElement::In(*PreviewWindow())->cookies.at(L"skey");
  EXPECT_EQ(key.domain, Text(L"Domain_Mivo_Dot_Com"));
  EXPECT_EQ(key.path, L"/");
}

TEST_F(PreviewTest, EveryBadReplyEndsInTheErrorFace) {
  The<Log>().AddSecret(L"s3cret");
  // The flag separates two kinds of failure. A bad status, an empty body, broken JSON or an array
  // at the top counts as a failed request and can be retried. An object whose first preInfo entry
  // is absent or unusable, or has an empty dns, counts as a deleted file, for which no retry is
  // offered.
  const struct {
    HttpResponse reply;
    bool deleted;
  } cases[] = {{{.status = 500}, false},
               {{.body = ""}, false},
               {{.body = R"({"preInfo":[{"rkey":"s3cret)"}, false},
               {{.body = R"([{"rkey":"s3cret"},{"rkey":"s3cret"}])"}, false},
               {{.body = R"({"preInfo":[]})"}, true},
               {{.body = R"({"preInfo":{"dns":"a"}})"}, true},
               {{.body = R"({"preInfo":[7]})"}, true},
               {{.body = R"({"preInfo":[{"rkey":"s3cret","dns":""}]})"}, true}};
  for (const auto& [reply, deleted] : cases) {
    SCOPED_TRACE(reply.body);
    Reply(reply);
    ASSERT_EQ(Open(), S_OK);
    AwaitReply();
    EXPECT_EQ(ShownPreviewFace(), Error);
    EXPECT_EQ(Detail() == Text(L"SharedFileDeleted"), deleted);
    EXPECT_EQ(OffersRetry(), !deleted);
  }
}

TEST_F(PreviewTest, AForeignHostGetsNoCookiesAndTheWaitEnds) {
  // The host contains the service's domain but does not end in it, so a check that merely searches
  // for the name would accept it.
  Reply({.body = R"({"preInfo":[{"rkey":"k","dns":"quorvex.example.evil.example"}]})"});
  ASSERT_EQ(Open(), S_OK);
  AwaitReply();
  const WebElement& web = *WebElement::In(*PreviewWindow());
  EXPECT_TRUE(web.navigations.empty() && web.cookies.empty());

  // The two steps pin the limit at exactly 15,000: still loading one tick before, an error at the
  // tick itself.
  The<Loop>().Advance(14'999);
  EXPECT_EQ(ShownPreviewFace(), Loading);
  The<Loop>().Advance(1);
  EXPECT_EQ(ShownPreviewFace(), Error);
  EXPECT_EQ(Detail(), Text(L"GroupSharePreview_Tip_TransferFailed"));
}

TEST_F(PreviewTest, NoSpellingOfTheKeysNameLetsTheKeyIntoTheLog) {
  The<Log>().AddSecret(L"s3cret");
  The<PreviewService>().silentPages = true;
  for (const char* name : {R"(\u0072key)", R"(rk\u0065\u0079)"}) {
    SCOPED_TRACE(name);
    Reply({.body = std::string(R"({"preInfo":[{")") + name +
                   R"(":"s3cret","dns":"preview.quorvex.example","port":8443}]})"});
    ASSERT_EQ(Open(), S_OK);
    AwaitReply();
    // The key in the address proves that the parser understood the spelling. Otherwise its absence
    // from the log would say nothing.
    EXPECT_GE(WebElement::In(*PreviewWindow())->navigations.back().Find(L"rkey=s3cret"), 0);
  }
}

// The key may also travel inside the reply's texts, as a link's parameter or a JSON text's member,
// encoded within other encodings.
TEST_F(PreviewTest, NoKeyThatAReplyCarriesReachesTheLog) {
  The<Log>().AddSecret(L"s3cret");
  The<PreviewService>().silentPages = true;
  // Wraps a reply in arrays. At depth 1100 that makes 2200 brackets around 36 characters, hence
  // the 2236 in the table, where the text is logged as not being JSON.
  const auto nested = [](int depth) {
    return std::string(depth, '[') + R"({"preInfo":[{"\u0072key":"s3cret"}]})" +
           std::string(depth, ']');
  };
  // The '=' encoded 21 times over.
  std::string tooDeep = "x?rkey%";
  // Each 25 adds one layer: %253D decodes to %3D, and that to =. Twenty of them and the final 3D
  // make 21 layers, and 7 + 40 + 8 characters make the 55 in the last row.
  for (int i = 0; i < 20; ++i) tooDeep += "25";
  tooDeep += "3Ds3cret";
  // In rows that can be decoded, the log keeps the text as it was spelled and loses just the key's
  // value. The value ends at the &, # or closing quotation mark of its own encoding level, so
  // %2526 ends one that follows %253D. Names match in any case, and with some letters encoded:
  // %72%4Bey is rKey. A text that is not JSON, or is encoded too deeply, is replaced by its
  // length.
  const struct {
    std::string body;
    LPCWSTR logged;
  } cases[] = {
      {R"({"preInfo":[{"\u0072key":"s3cret",)", L"解析json:<34 characters, not JSON>"},
      {nested(1100), L"解析json:<2236 characters, not JSON>"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("url":"https://a.example/f?x=1&rKey=s3cret#top"}]})",
       L"https://a.example/f?x=1&rKey=#top"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("ip":"10.0.0.1/?rkey=s3cret"}]})",
       L"ip:10.0.0.1/?rkey=, port:1"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"https%3A%2F%2Fb%2F%3Frkey%3Ds3cret%26y%3D2"}]})",
       L"https%3A%2F%2Fb%2F%3Frkey%3D%26y%3D2"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"https%3A%2F%2Fb%2F%3Fa%3Dhttps%253A%252F%252Fc%252F%253Frkey%253Ds3cret%2526y"}]})",
       L"%253Frkey%253D%2526y"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"x%3FRKey%25253ds3cret%2523top"}]})",
       L"x%3FRKey%25253d%2523top"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"x?%72%4Bey%3Ds3cret"}]})",
       L"x?%72%4Bey%3D\""},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1}],"?rkey=s3cret":0})",
       L"\"?rkey=\":0"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"a?rkey%25%33%44s3cret"}]})",
       L"a?rkey%25%33%44\""},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"a?rkey%25%33%64s3cret&b"}]})",
       L"a?rkey%25%33%64&b\""},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"a?%25%37%32key%3Ds3cret"}]})",
       L"a?%25%37%32key%3D\""},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("data":"{\"rkey\":\"s3cret\"}"}]})",
       LR"("data":"{\"rkey\":\"\"}")"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("data":"{\"x\":\"{\\\"\\\\u0072key\\\" : \\\"s3\\\\\\\"cret\\\"}\"}"}]})",
       LR"("data":"{\"x\":\"{\\\"\\\\u0072key\\\" : \\\"\\\"}\"}")"},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,)"
       R"("next":"?j=%7B%22rkey%22%3A%22s3cret%22%7D"}]})",
       L"?j=%7B%22rkey%22%3A%22%22%7D\""},
      {R"({"preInfo":[{"rkey":"k","dns":"preview.quorvex.example","port":1,"next":")" + tooDeep +
           R"("}]})",
       L"\"next\":\"<55 characters, encoded too deeply>\""}};
  // The trace is cut to 80 characters because one body is over two thousand long.
  for (const auto& [body, logged] : cases) {
    SCOPED_TRACE(body.substr(0, 80));
    Reply({.body = body});
    ASSERT_EQ(Open(), S_OK);
    AwaitReply();
    // Checks what must remain, so a log that simply dropped the whole text would fail too.
    EXPECT_TRUE(The<Log>().Contains(logged));
  }
}

TEST_F(PreviewTest, ALateReplyIsDroppedAndARetryAsksAgain) {
  The<PreviewService>().silentPages = true;
  Reply({.body = kGoodReply, .holdAt = 1});
  ASSERT_EQ(Open(L"a.pdf", L"/102/late"), S_OK);
  // The request has 1500 to be answered, a shorter limit than the page's own.
  The<Loop>().Advance(1499);
  EXPECT_EQ(ShownPreviewFace(), Loading);
  The<Loop>().Advance(1);
  EXPECT_EQ(ShownPreviewFace(), Error);
  // The late answer carries a good key, yet it must not replace the error that the user already
  // sees.
  The<HttpServer>().ReleaseHeld();
  The<Loop>().Advance(1000);
  EXPECT_EQ(ShownPreviewFace(), Error);

  ASSERT_TRUE(RetryPreview());
  EXPECT_EQ(ShownPreviewFace(), Loading);
  AwaitReply();
  // The retry repeats the original request, with the path that Open() was given.
  EXPECT_THAT(The<HttpServer>().Requests().back().body, EndsWith("&fp=/late"));
  // One navigation in all, so the dropped reply did not open a page.
  EXPECT_EQ(WebElement::In(*PreviewWindow())->navigations.size(), 1u);
}

TEST_F(PreviewTest, ARequestThatCannotStartOpensNoWindow) {
  EXPECT_HR(Manager()->OpenPreview(0, nullptr), E_FAIL);
  for (const char* call : {"login.value", "http.start"}) {
    The<Faults>().Fail(call, 1);
    EXPECT_HR(Open(), E_FAIL) << call;
    // Runs past the request's limit of 1500, so a timer left by the failed start would have its
    // chance to open an error window.
    The<Loop>().Advance(2000);
    EXPECT_FALSE(PreviewWindow());
  }
}

TEST_F(PreviewTest, AReplyCopesWithoutAWindow) {
  for (const char* body : {"{", R"({"preInfo":[]})", kGoodReply}) {
    Reply({.body = body});
    // The fault strikes once and is used up by Open(). The request is already on its way then, so
    // its reply finds no window.
    The<Faults>().Fail("ui.layout", 1);
    EXPECT_HR(Open(), E_FAIL);
    EXPECT_FALSE(PreviewWindow());
    AwaitReply();
  }
  // The good reply made one. Its key was not the service's, and it has no request to repeat.
  ASSERT_EQ(ShownPreviewFace(), Error);
  const size_t requests = The<HttpServer>().Requests().size();
  ASSERT_TRUE(RetryPreview());
  // Retrying loads the page a second time, while the count of requests stays the same.
  EXPECT_EQ(WebElement::In(*PreviewWindow())->navigations.size(), 2u);
  EXPECT_EQ(The<HttpServer>().Requests().size(), requests);
}

TEST_F(PreviewTest, ThePageSaysHowItWent) {
  WebElement& web = OpenSilentPage();
  // A call without its argument is refused and leaves the face alone.
  EXPECT_HR(web.Invoke(L"NotifyComplete", std::vector<VARIANT>()), E_FAIL);
  EXPECT_EQ(ShownPreviewFace(), Loading);

  const struct {
    int code;
    PreviewFace face;
    LPCWSTR detail;
    bool retry;
  } cases[] = {{1, Error, L"GroupSharePreview_Tip_TransferFailed", true},
               {2, Error, L"GroupSharePreview_Tip_DecodeFailed", false},
               {9, Error, L"GroupSharePreview_Tip_DecodeFailed", true},
               {0, Page, L"GroupSharePreview_Tip_DecodeFailed", false}};
  // The order of the rows matters. Success does not touch the detail text, so the last row expects
  // the one that code 9 left. Codes 2 and 9 share a text but differ in whether a retry is offered.
  for (const auto& [code, face, detail, retry] : cases) {
    SCOPED_TRACE(code);
    EXPECT_HR(web.Invoke(L"notifycomplete", code), S_OK);
    EXPECT_EQ(ShownPreviewFace(), face);
    EXPECT_EQ(Detail(), Text(detail));
    EXPECT_EQ(OffersRetry(), retry);
  }

  // The low 32 bits of this number are those of success.
  VARIANT real = {};
  // As a double, 1 is stored as 0x3FF0000000000000. Reading its low half as an integer would give
  // 0, the code for success, so the value has to be converted.
  real.vt = VT_R8;
  real.dblVal = 1;
  web.Invoke(L"NotifyComplete", std::vector{real});
  EXPECT_EQ(Detail(), Text(L"GroupSharePreview_Tip_TransferFailed"));
}

TEST_F(PreviewTest, TheBridgeKnowsOnlyPublishedFunctionsOfALiveElement) {
  WebElement& web = OpenSilentPage();
  // Holds the element past Close(), so that the last call passes a closed element rather than a
  // dangling pointer.
  const CComPtr<IYKElement> element = web.Owner();
  const auto bridge = web.scriptHost;
  DWORD id = 0;
  CZQBSTR name;
  // Ids count up from the given base of 40. With one published function 40 is the only valid id,
  // so 39 and 41 mark both edges.
  EXPECT_HR(bridge->GetIDOfName(element, 40, L"NOTIFYCOMPLETE", &id), S_OK);
  EXPECT_EQ(id, 40u);
  EXPECT_HR(bridge->GetIDOfName(element, 40, L"Other", &id), E_FAIL);
  EXPECT_HR(bridge->GetNameOfID(element, 40, 39, name.Put()), E_FAIL);
  EXPECT_HR(bridge->GetNameOfID(element, 40, 41, name.Put()), E_FAIL);

  element->Close();
  EXPECT_HR(bridge->GetIDOfName(element, 40, L"NotifyComplete", &id), E_FAIL);
}

TEST_F(PreviewTest, AClosedWindowIsReplacedAtTheNextPreview) {
  const auto pressHolding = [](UINT key, std::initializer_list<int> held) {
    std::array<BYTE, 256> keys = {};
    // The high bit of an entry marks a key as held down. The state is cleared after the press, or
    // the next row would inherit it.
    for (const int down : held) keys[down] = 0x80;
    SetKeyboardState(keys.data());
    PreviewWindow()->PressKey(key);
    SetKeyboardState(std::array<BYTE, 256>().data());
  };
  // The flag says whether the act closes the window. Escape does so alone but not together with
  // Alt, and a click counts on the close button but not on the hints.
  const std::pair<std::function<void()>, bool> cases[] = {
      {[] { PreviewWindow()->Find(L"ID_CLOSE")->Click(); }, true},
      {[] { PreviewWindow()->Find(L"LoadingHints")->Click(); }, false},
      {[&] { pressHolding(VK_ESCAPE, {}); }, true},
      {[&] { pressHolding(VK_ESCAPE, {VK_MENU}); }, false},
      {[&] {
         pressHolding(VK_F4, {VK_CONTROL, VK_F4});
       },
       true},
      {[] { Desktop::RequestClose(*PreviewWindow()); }, true},
      {[] { CComPtr<IYKElement>(PreviewWindow()->Owner())->Destroy(); }, true}};
  for (const auto& [act, closes] : cases) {
    // Keeping a reference to the old element also keeps its address taken. A new element therefore
    // cannot appear equal to it in the comparison below.
    const CComPtr<IYKElement> page = OpenSilentPage().Owner();
    act();
    EXPECT_EQ(ShownPreviewFace(), closes ? None : Loading);
    EXPECT_EQ(OpenSilentPage().Owner() != page, closes);
    EXPECT_EQ(Util::YK::IsValidYKElement(page), !closes);
    EXPECT_EQ(ShownPreviewFace(), Loading);
  }
}

TEST(PreviewPlacement, LeavesOutOnlyATaskbarAtASide) {
  // On a screen of 1000 by 800, a bar from 940 to 1000 at the right leaves 0 to 940, and one 60
  // wide at the left moves the start to 60. Bars at the top or bottom and an empty rectangle leave
  // the whole screen.
  const std::pair<RECT, RECT> cases[] = {{{940, 0, 1000, 800}, {0, 0, 940, 800}},
                                         {{0, 0, 60, 800}, {60, 0, 1000, 800}},
                                         {{0, 0, 1000, 40}, {0, 0, 1000, 800}},
                                         {{0, 760, 1000, 800}, {0, 0, 1000, 800}},
                                         {{}, {0, 0, 1000, 800}}};
  for (const auto& [taskbar, expected] : cases) {
    const RECT area = WorkAreaBeside(taskbar, {1000, 800});
    EXPECT_TRUE(EqualRect(&area, &expected)) << taskbar.left << "," << taskbar.top;
  }
}

TEST(WebElementInterface, HasTheHostsPositions) {
  // Calls go through the table of virtual functions by position, so a method added, removed or
  // moved ahead of these in the declaration would make the plug-in call the wrong host function.
  EXPECT_EQ(SlotOf(&IYKWebElement::Navigate), 236u);
  EXPECT_EQ(SlotOf(&IYKWebElement::PublishFunctions), 267u);
}

}  // namespace
