// The host's HTTP client, set to resume as the HTTP downloader sets it: a working file goes on only
// under a validator that names the version whose head it holds.
#include "devhost/services/http/http_server.h"
#include "host/http_client.h"
#include "tests/support/host_test.h"

namespace {

constexpr uint64_t kSize = 64 * kKiB;
constexpr uint64_t kHalf = kSize / 2;

struct Sink : CZQHttpDownloadSink {
  void OnProgress(CHttpClient*, DWORD now, DWORD) override { done = now; }
  void OnComplete(CHttpClient*, DWORD code) override { error = code; }
  void OnError(CHttpClient*, DWORD code) override { error = code; }

  DWORD done = 0;
  std::optional<DWORD> error;
};

// A download through the client, set up as the HTTP downloader sets it up. It stops when it goes.
struct Transfer {
  Transfer(const CZQStringW& url, const std::filesystem::path& file) {
    client.SetUIInterface(&sink);
    client.SetAutoResume(TRUE);
    EXPECT_TRUE(client.Download(url, nullptr, file.c_str(), 0, nullptr));
  }

  Sink sink;
  CHttpClient client;
};

class HostHttpClientTest : public HostTest {
 protected:
  void OnLogIn() override { WriteNoise(Source(), kSize); }

  std::filesystem::path Source() const { return Path("source.bin"); }

  // Leaves the head of the source in `file`: the first answer from the path stops halfway, until
  // the server lets every held answer go on. All are `answer`, of the source.
  CZQStringW StoppedHalfway(const std::string& path, HttpResponse answer,
                            const std::filesystem::path& file) const {
    answer.file = Source();
    HttpResponse first = answer;
    first.holdAt = kHalf;
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    const CZQStringW url = The<HttpServer>().Handle(
        path, [=](const HttpRequest&) { return answered->exchange(true) ? answer : first; });
    const Transfer transfer(url, file);
    EXPECT_TRUE(The<Loop>().RunUntil([&] { return transfer.sink.done == kHalf; }));
    return url;
  }

  // The outcome of downloading into the working file again.
  static std::optional<DWORD> Resume(const CZQStringW& url, const std::filesystem::path& file) {
    const Transfer transfer(url, file);
    The<Loop>().RunUntil([&] { return transfer.sink.error.has_value(); });
    return transfer.sink.error;
  }

  // Stops a download of each answer halfway, then downloads each again, each into a working file
  // of its own, which then holds exactly the source. Returns the requests that did so.
  std::vector<HttpRequest> ResumedRequests(const std::vector<HttpResponse>& answers) const {
    std::vector<CZQStringW> urls;
    for (size_t i = 0; i < answers.size(); ++i) {
      const std::string name = std::to_string(i);
      urls.push_back(StoppedHalfway("/" + name, answers[i], Path(name)));
    }
    The<HttpServer>().ReleaseHeld();
    std::vector<HttpRequest> requests;
    for (size_t i = 0; i < answers.size(); ++i) {
      const std::string name = std::to_string(i);
      EXPECT_EQ(Resume(urls[i], Path(name)), 0u);
      EXPECT_TRUE(HaveSameBytes(Source(), Path(name)));
      requests.push_back(LastRequest("/" + name));
    }
    return requests;
  }

  static HttpRequest LastRequest(const std::string& path) {
    HttpRequest last;
    for (const HttpRequest& request : The<HttpServer>().Requests()) {
      if (request.path == path) last = request;
    }
    return last;
  }
};

// Each answers the resumed request with the same version; the client asks for the rest only under
// a validator that names it, and else starts over.
TEST_F(HostHttpClientTest, AResumeAsksForTheRestOnlyUnderAStrongValidatorOfTheVersion) {
  // With the other headers, longer than 4,096 characters.
  const std::string longTag = '"' + std::string(4080, 't') + '"';
  const std::string date = "Mon, 07 Dec 2026 10:00:00 GMT";
  const struct {
    const char* name;
    HttpResponse response;
    std::string ifRange;  // Empty: the file starts over.
  } cases[] = {
      {"a tag", {.etag = "\"v\""}, "\"v\""},
      {"a long tag", {.etag = longTag}, longTag},
      {"a tag beside a 9 KB header",
       {.etag = "\"v\"", .fields = "X-Padding: " + std::string(9000, 'p') + "\r\n"},
       "\"v\""},
      {"a date", {.withoutTag = true, .lastModified = date}, date},
      {"a weak tag and a date", {.etag = "W/\"v\"", .lastModified = date}, date},
      {"a weak tag alone", {.etag = "W/\"v\""}, ""},
      {"no validator", {.withoutTag = true}, ""},
  };
  std::vector<HttpResponse> answers;
  for (const auto& each : cases) answers.push_back(each.response);
  const std::vector<HttpRequest> resumed = ResumedRequests(answers);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(resumed[i].Header("if-range"), cases[i].ifRange);
    EXPECT_EQ(resumed[i].Header("range"), cases[i].ifRange.empty() ? "" : "bytes=32768-");
  }
}

// Every spelling of the working file's path finds what the client keeps of its version.
TEST_F(HostHttpClientTest, AWorkingFileNamedThroughItsFoldersShortNameGoesOn) {
  const std::filesystem::path folder = Path("a folder with a long name");
  create_directories(folder);
  wchar_t shortFolder[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(folder.c_str(), shortFolder, MAX_PATH), 0u);
  ASSERT_NE(std::wstring_view(shortFolder), folder.native());

  const CZQStringW url = StoppedHalfway("/file", {}, folder / "file.tdl");
  The<HttpServer>().ReleaseHeld();
  EXPECT_EQ(Resume(url, std::filesystem::path(shortFolder) / "FILE.TDL"), 0u);
  EXPECT_TRUE(HaveSameBytes(Source(), folder / "file.tdl"));
  EXPECT_EQ(LastRequest("/file").Header("range"), "bytes=32768-");
}

// Whatever part of a tag could be read, only the whole is a validator.
TEST_F(HostHttpClientTest, ATagIsSentWholeOrNotAtAll) {
  const struct {
    const char* name;
    std::string tag;
    bool whole;
  } cases[] = {
      {"longer than WinINet here reads whole", '"' + std::string(4600, 't') + '"', true},
      {"unclosed", "\"unclosed", false},
      {"with a quote inside", "\"a\"b\"", false},
  };
  std::vector<HttpResponse> answers;
  for (const auto& each : cases) answers.push_back({.etag = each.tag});
  const std::vector<HttpRequest> resumed = ResumedRequests(answers);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string sent = resumed[i].Header("if-range");
    EXPECT_TRUE(sent.empty() || (cases[i].whole && sent == cases[i].tag)) << sent.substr(0, 20);
    EXPECT_EQ(resumed[i].Header("range").empty(), sent.empty());
  }
}

// A record as a client that kept a server's tag raw would have left it: the tag could carry a
// header of its own into the request, so it is no validator, and the file starts over.
TEST_F(HostHttpClientTest, AStoredTagWithALineBreakIsNeverSent) {
  const CZQStringW url = StoppedHalfway("/file", {.etag = "\"v\""}, Path("file"));
  The<HttpServer>().ReleaseHeld();
  const auto records = FilesUnder(Host::Current().UserFolder(L"http"));
  ASSERT_EQ(records.size(), 1u);
  const std::filesystem::path record = Host::Current().UserFolder(L"http") / records[0].View();
  std::string text = ReadBytes(record);
  const std::string tag = R"("etag" : "\"v\"")";
  ASSERT_NE(text.find(tag), std::string::npos) << text;
  text.replace(text.find(tag), tag.size(), R"("etag" : "\"v\rX-Injected: 1\"")");
  WriteBytes(record, text);

  EXPECT_EQ(Resume(url, Path("file")), 0u);
  EXPECT_TRUE(HaveSameBytes(Source(), Path("file")));
  const HttpRequest resumed = LastRequest("/file");
  EXPECT_EQ(resumed.Header("if-range"), "");
  EXPECT_EQ(resumed.Header("range"), "");
  EXPECT_EQ(resumed.Header("x-injected"), "");
}

}  // namespace
