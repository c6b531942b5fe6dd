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

  // Answers the first request with `first`, and every later one as `then` does.
  static HttpServer::Handler FirstThen(HttpResponse first, HttpServer::Handler then) {
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    return [=](const HttpRequest& request) {
      return answered->exchange(true) ? then(request) : first;
    };
  }

  static HttpServer::Handler Always(HttpResponse answer) {
    return [answer](const HttpRequest&) { return answer; };
  }

  // The source as `answer` serves it, stopping halfway until the server lets every held answer go
  // on.
  HttpResponse Held(HttpResponse answer) const {
    answer.file = Source();
    answer.holdAt = kHalf;
    return answer;
  }

  // Leaves the head of the source in `file`.
  static void StopHalfway(const CZQStringW& url, const std::filesystem::path& file) {
    const Transfer transfer(url, file);
    EXPECT_TRUE(The<Loop>().RunUntil([&] { return transfer.sink.done == kHalf; }));
  }

  // The first answer from the path is held halfway; `later` answers the rest.
  CZQStringW StoppedHalfway(const std::string& path, const HttpResponse& first,
                            HttpServer::Handler later, const std::filesystem::path& file) const {
    const CZQStringW url = The<HttpServer>().Handle(path, FirstThen(Held(first), later));
    StopHalfway(url, file);
    return url;
  }

  // All answers from the path are `answer`, of the source.
  CZQStringW StoppedHalfway(const std::string& path, HttpResponse answer,
                            const std::filesystem::path& file) const {
    answer.file = Source();
    return StoppedHalfway(path, answer, Always(answer), file);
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
// Each answers the resumed request with the same version; the client asks for the rest only under
// a validator that names it, and else starts over. A date names it only when it is at least a
// second before the Date of its answer, and only when there is no tag.
TEST_F(HostHttpClientTest, AResumeAsksForTheRestOnlyUnderAStrongValidatorOfTheVersion) {
  // With the other headers, longer than 4,096 characters.
  const std::string longTag = '"' + std::string(4080, 't') + '"';
  const std::string date = "Mon, 07 Dec 2026 10:00:00 GMT";
  const std::string minuteLater = "Mon, 07 Dec 2026 10:01:00 GMT";
  const auto dated = [&](std::string lastModified, std::string answered) {
    return HttpResponse{.withoutTag = true, .lastModified = lastModified, .date = answered};
  };
  const std::string rfc850 = "Monday, 07-Dec-26 10:00:00 GMT";
  const std::string asctime = "Mon Dec  7 10:00:00 2026";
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
      {"a tag beside a date of its answer's second",
       {.etag = "\"v\"", .lastModified = date, .date = date},
       "\"v\""},
      {"a weak tag alone", {.etag = "W/\"v\""}, ""},
      {"no validator", {.withoutTag = true}, ""},
      {"a date a minute before its answer", dated(date, minuteLater), date},
      {"a date a second before its answer", dated(date, "Mon, 07 Dec 2026 10:00:01 GMT"), date},
      {"a date in its answer's second", dated(date, date), ""},
      {"a date after its answer", dated(minuteLater, date), ""},
      {"a date in an answer with no Date", dated(date, ""), ""},
      {"a date that cannot be read", dated("07.12.2026 10:00", minuteLater), ""},
      {"a date beside a Date that cannot be read", dated(date, "soon"), ""},
      {"a date on a day that is none", dated("Mon, 31 Nov 2026 10:00:00 GMT", minuteLater), ""},
      {"a date in the form of RFC 850", dated(rfc850, minuteLater), rfc850},
      {"a date in the form of asctime", dated(asctime, minuteLater), asctime},
      {"a weak tag beside a date",
       {.etag = "W/\"v\"", .lastModified = date, .date = minuteLater},
       ""},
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

// A range that is not the rest of the file as the first answer gave it, or a file found whole at
// another size, is no part of what the working file holds: the file starts over, and is whole.
TEST_F(HostHttpClientTest, AResumeGoesOnOnlyWithTheRestOfTheFirstAnswersTotal) {
  const std::string tag = "\"v\"";
  const struct {
    const char* name;
    HttpResponse answer;  // To a request with a range.
  } cases[] = {
      {"of another total, ending where the file did", {.contentRange = "bytes 32768-65535/98304"}},
      {"of another total, to its end",
       {.claimedLength = kSize, .contentRange = "bytes 32768-98303/98304"}},
      {"short of the end", {.claimedLength = kHalf / 2, .contentRange = "bytes 32768-49151/65536"}},
      {"of an unknown total", {.contentRange = "bytes 32768-65535/*"}},
      {"from elsewhere", {.rangeFrom = kHalf / 2}},
      {"of another length than its range", {.claimedLength = kHalf / 2}},
      {"without a Content-Range", {.contentRange = ""}},
      {"whole at another size", {.status = 416, .contentRange = "bytes */32768"}},
  };
  std::vector<CZQStringW> urls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    HttpResponse lie = cases[i].answer;
    lie.file = Source();
    lie.etag = tag;
    const HttpResponse whole = {.file = Source(), .etag = tag};
    const auto later = [=](const HttpRequest& request) {
      return request.Header("range").empty() ? whole : lie;
    };
    urls.push_back(
        StoppedHalfway("/" + std::to_string(i), {.etag = tag}, later, Path(std::to_string(i))));
  }
  The<HttpServer>().ReleaseHeld();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string name = std::to_string(i);
    EXPECT_EQ(Resume(urls[i], Path(name)), 0u);
    EXPECT_TRUE(HaveSameBytes(Source(), Path(name)));
    EXPECT_EQ(LastRequest("/" + name).Header("range"), "");
  }
}

// Another address may serve another file under the same tag: a resume goes on only from where the
// first answer came from, whatever redirects led there.
TEST_F(HostHttpClientTest, AResumeRedirectedElsewhereThanItsFirstAnswerStartsOver) {
  WriteNoise(Path("other.bin"), kSize);
  const std::string tag = "\"v\"";
  const struct {
    const char* name;
    std::string firstTo;  // Empty: the first answer is not redirected.
    std::string laterTo;
    bool resumes;
  } cases[] = {
      {"to where the first answer came from", "/one", "/one", true},
      {"to another address", "/one", "/two", false},
      {"when the first answer was not redirected", "", "/two", false},
  };
  const auto moved = [](const std::string& to) {
    return HttpResponse{.status = 302, .location = Util::Convert::Utf8ToWS(to)};
  };
  std::vector<CZQStringW> urls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = "/" + std::to_string(i);
    The<HttpServer>().Handle(
        path + "/one", FirstThen(Held({.etag = tag}), Always({.file = Source(), .etag = tag})));
    The<HttpServer>().Serve(path + "/two", {.file = Path("other.bin"), .etag = tag});
    const std::string& firstTo = cases[i].firstTo;
    const HttpResponse first = firstTo.empty() ? Held({.etag = tag}) : moved(path + firstTo);
    urls.push_back(
        The<HttpServer>().Handle(path, FirstThen(first, Always(moved(path + cases[i].laterTo)))));
    StopHalfway(urls.back(), Path(std::to_string(i)));
  }
  The<HttpServer>().ReleaseHeld();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::filesystem::path file = Path(std::to_string(i));
    EXPECT_EQ(Resume(urls[i], file), 0u);
    EXPECT_TRUE(HaveSameBytes(cases[i].resumes ? Source() : Path("other.bin"), file));
    const HttpRequest last = LastRequest("/" + std::to_string(i) + cases[i].laterTo);
    EXPECT_EQ(last.Header("range"), cases[i].resumes ? "bytes=32768-" : "");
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
