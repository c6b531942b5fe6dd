// The three downloaders, with real bytes over loopback.
#include "devhost/libs/log.h"
#include "devhost/services/cloud_sdk/sdk_downloads.h"
#include "devhost/services/http/accelerator.h"
#include "devhost/services/http/http_job.h"
#include "devhost/services/http/http_server.h"
#include "downloads/downloader.h"
#include "frame/hostsdk/working_file_ownership.h"
#include "host/downloads.h"
#include "host/file_system.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

using enum DownloaderType;

constexpr DWORD kSize = 64 * kKiB;
constexpr uint64_t kHalf = kSize / 2;
constexpr wchar_t kCookie[] = L"skey=very-secret";
constexpr uint64_t kCleanupMs = 200;

struct Events : Listener<IDownloaderEvent> {
  STDMETHODIMP OnDownloadProgress(IDownloader*, uint64_t, float now, int speed) override {
    percent = now;
    percents.push_back(now);
    speeds.push_back(speed);
    if (onProgress) onProgress();
    return S_OK;
  }
  STDMETHODIMP OnDownloadConnecting(IDownloader*, uint64_t) override { return Note("connecting"); }
  STDMETHODIMP OnDownloadConnected(IDownloader*, uint64_t) override { return Note("connected"); }
  STDMETHODIMP OnDownloadCancel(IDownloader*, uint64_t) override { return Note("cancel"); }
  STDMETHODIMP OnDownloadPause(IDownloader*, uint64_t) override { return Note("pause"); }
  STDMETHODIMP OnDownloadResume(IDownloader*, uint64_t) override { return Note("resume"); }
  STDMETHODIMP OnDownloadComplete(IDownloader*, uint64_t, DWORD code) override {
    error = code;
    return Note("complete");
  }

  HRESULT Note(const char* name) {
    names.emplace_back(GetCurrentThreadId() == thread ? name : "on another thread");
    return S_OK;
  }

  const DWORD thread = GetCurrentThreadId();
  std::vector<std::string> names;
  float percent = 0;
  std::vector<float> percents;
  std::vector<int> speeds;
  std::optional<DWORD> error;
  std::function<void()> onProgress;
};

struct Task {
  bool AwaitHalf() const {
    return The<Loop>().RunUntil([this] { return events->percent == 50; });
  }
  std::optional<DWORD> AwaitEnd() const {
    The<Loop>().RunUntil([this] { return events->error.has_value(); });
    return events->error;
  }

  CComPtr<Events> events = Make<Events>();
  uint64_t id = 0;
  HRESULT started = E_UNEXPECTED;
};

class DownloadsTest : public PluginTest {
 protected:
  void OnLogIn() override {
    PluginTest::OnLogIn();
    The<Log>().AddSecret(kCookie);
    WriteNoise(Source(), kSize);
    create_directories(Path("to"));
  }

  static CComPtr<IDownloadManager> Manager() {
    return Query<IDownloadManager>(The<Plugin>().Component(CLSID_CDownloadManager));
  }
  static CComPtr<IDownloader> Get(DownloaderType type) {
    CComPtr<IDownloader> downloader;
    Manager()->GetDownloader(type, downloader.Put());
    return downloader;
  }

  std::filesystem::path Source() const { return Path("source.bin"); }
  std::filesystem::path Target(LPCWSTR name = L"日记.bin") const { return Path("to") / name; }
  std::vector<CZQStringW> Files() const { return FilesUnder(Path("to")); }

  // The source, for whoever has the cookie.
  CZQStringW Serve(HttpResponse response = {}) const {
    response.file = Source();
    response.cookie = Util::Convert::Utf8FromWS(kCookie);
    return The<HttpServer>().Serve("/file", response);
  }
  CZQStringW ServeHalf() const { return Serve({.holdAt = kHalf}); }

  // An HTTP download whose first answer, `first`, stops halfway, paused there. Later answers from
  // its path are `later`'s. All are of the source unless they name another file.
  using Later = std::function<HttpResponse(const HttpRequest&)>;
  Task PausedHalfway(const std::string& path, HttpResponse first, Later later,
                     LPCWSTR name = L"日记.bin", DWORD size = kSize) const {
    first.holdAt = kHalf;
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    const CZQStringW url = The<HttpServer>().Handle(path, [=, this](const HttpRequest& request) {
      return OfTheSource(answered->exchange(true) ? later(request) : first);
    });
    Task task = Start(Http, url, name, size);
    EXPECT_TRUE(task.AwaitHalf());
    EXPECT_HR(Get(Http)->Pause(task.id), S_OK);
    return task;
  }
  Task PausedHalfway(const std::string& path, HttpResponse first, HttpResponse then,
                     LPCWSTR name = L"日记.bin") const {
    return PausedHalfway(
        path, first, [then](const HttpRequest&) { return then; }, name);
  }
  HttpResponse OfTheSource(HttpResponse response) const {
    if (response.file.empty()) response.file = Source();
    response.cookie = Util::Convert::Utf8FromWS(kCookie);
    return response;
  }

  Task Start(DownloaderType type, LPCWSTR url, LPCWSTR name = L"日记.bin",
             DWORD size = kSize) const {
    Task task;
    task.started = Get(type)->Download(url, L"", Target(name).c_str(), kCookie, size, 0,
                                       task.events, &task.id);
    return task;
  }
};

class BackEndTest : public DownloadsTest, public testing::WithParamInterface<DownloaderType> {
 protected:
  static CComPtr<IDownloader> BackEnd() { return Get(GetParam()); }
  Task Start(LPCWSTR url, LPCWSTR name = L"日记.bin") const {
    return DownloadsTest::Start(GetParam(), url, name);
  }
  // The cloud SDK is given a name beside the target, which it writes with its extension appended.
  CZQStringW PartialName() const {
    return GetParam() == Cloud ? L"日记.bin.pxdl.pxdl" : L"日记.bin.tdl";
  }
};

std::string NameOf(const testing::TestParamInfo<DownloaderType>& info) {
  return info.param == Accelerated ? "Accelerated" : info.param == Http ? "Http" : "Cloud";
}

INSTANTIATE_TEST_SUITE_P(Downloads, BackEndTest, testing::Values(Accelerated, Http, Cloud), NameOf);

TEST_P(BackEndTest, FinishesWithTheFileInPlaceOfTheOldOne) {
  WriteBytes(Target(), "old");
  const Task task = Start(Serve());
  EXPECT_EQ(task.id, GetParam() == Http ? 200000001u : 1u);
  EXPECT_EQ(BackEnd()->GetType(), GetParam());
  EXPECT_EQ(BackEnd()->GetTaskInfo(task.id)->m_u64FileSize, kSize);
  EXPECT_THAT(task.events->names, IsEmpty());

  EXPECT_EQ(task.AwaitEnd(), 0u);
  EXPECT_THAT(task.events->names, ElementsAre("connecting", "connected", "complete"));
  EXPECT_EQ(task.events->percent, 100);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_EQ(Files().size(), 1u);
  EXPECT_HR(BackEnd()->Cancel(task.id), E_FAIL);
  EXPECT_THAT(The<Accelerator>().stopped, IsEmpty());
}

TEST_P(BackEndTest, ResumesFromWhereItWasPaused) {
  const Task task = Start(ServeHalf());
  ASSERT_TRUE(task.AwaitHalf());
  EXPECT_HR(BackEnd()->Resume(task.id), S_FALSE);
  EXPECT_HR(BackEnd()->Pause(task.id), S_OK);
  The<HttpServer>().ReleaseHeld();
  The<Loop>().Advance(kCleanupMs);
  CZQBSTR extension;
  BackEnd()->GetTempFileExt(extension.Put());
  // With the record of where it came from, which also makes it ours.
  EXPECT_THAT(Files(), ElementsAre(PartialName(), PartialName() + L".origin"));
  EXPECT_EQ(extension.View(), GetParam() == Cloud ? L".pxdl" : L".tdl");

  The<Faults>().Fail("http.start", 1);
  EXPECT_HR(BackEnd()->Resume(task.id), E_FAIL);
  EXPECT_EQ(task.events->names.back(), "pause");
  EXPECT_HR(BackEnd()->Resume(task.id), S_OK);
  EXPECT_EQ(task.events->names.back(), "resume");

  EXPECT_EQ(task.AwaitEnd(), 0u);
  EXPECT_EQ(The<HttpServer>().Requests().back().Header("range"), "bytes=32768-");
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
}

TEST_P(BackEndTest, CancelRemovesThePartialFileAndKeepsTheOldOne) {
  WriteBytes(Target(), "old");
  const Task task = Start(ServeHalf());
  ASSERT_TRUE(task.AwaitHalf());

  EXPECT_HR(BackEnd()->Cancel(task.id), S_OK);
  The<HttpServer>().ReleaseHeld();
  The<Loop>().Advance(kCleanupMs);

  EXPECT_THAT(task.events->names, ElementsAre("connecting", "connected", "cancel"));
  EXPECT_EQ(BackEnd()->GetTaskInfo(task.id), nullptr);
  EXPECT_EQ(Files().size(), 1u);
  EXPECT_EQ(ReadBytes(Target()), "old");
}

TEST_P(BackEndTest, AFailureLeavesNoPartialFileAndKeepsTheOldOne) {
  const std::pair<const char*, std::function<CZQStringW()>> failures[] = {
      {"404", [] { return The<HttpServer>().Url("/none"); }},
      {"refused", [] { return L"http://127.0.0.1:1/"; }},
      {"cut", [this] { return Serve({.cutAt = kHalf}); }},
      {"disk full", [this] { return The<Faults>().Fail("http.write", 1), Serve(); }},
      {"target locked", [this] { return Serve(); }},
  };
  WriteBytes(Target(), "old");
  for (const auto& [name, arrange] : failures) {
    SCOPED_TRACE(name);
    const Task task = Start(arrange());
    // Once the record is in, the move into place is the next rename.
    if (name == std::string_view("target locked")) The<Faults>().Fail("fs.rename", 1);
    EXPECT_GT(task.AwaitEnd(), 0u);
    The<Loop>().Advance(kCleanupMs);
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(ReadBytes(Target()), "old");
  }
}

TEST_P(BackEndTest, ARefusedStartLeavesNoTaskAndFiresNothing) {
  const Task task = Start(L"gopher://old.example/");
  The<Loop>().RunUntilIdle();
  EXPECT_HR(task.started, E_FAIL);
  EXPECT_THAT(task.events->names, IsEmpty());
  EXPECT_EQ(BackEnd()->GetTaskInfo(GetParam() == Http ? 200000001 : 1), nullptr);
}

// A host's client may not outlive its own call, so one that has ended goes only after it returns,
// also in a host that has no loop to post to.
TEST_F(DownloadsTest, AnHttpClientThatEndedIsDestroyedOnlyOnceItsCallHasReturned) {
  for (const bool hasLoop : {true, false}) {
    SCOPED_TRACE(hasLoop ? "with a loop" : "without a loop");
    The<Loop>().SetAvailable(hasLoop);
    const int before = HttpClientsDestroyedInTheirOwnCalls();
    EXPECT_EQ(Start(Http, Serve()).AwaitEnd(), 0u);
    EXPECT_EQ(Start(Http, Serve({.status = 404}), L"gone.bin").AwaitEnd(), 404u);
    EXPECT_GT(Start(Http, Serve({.cutAt = kHalf}), L"cut.bin").AwaitEnd(), 0u);
    The<Loop>().RunUntilIdle();
    EXPECT_EQ(HttpClientsDestroyedInTheirOwnCalls(), before);
  }
  The<Loop>().SetAvailable(true);
}

TEST_P(BackEndTest, ARetryAtOnceOutlivesTheCleanupAfterTheFailure) {
  EXPECT_GT(Start(Serve({.cutAt = kHalf})).AwaitEnd(), 0u);
  EXPECT_EQ(Start(Serve()).AwaitEnd(), 0u);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
}

TEST_P(BackEndTest, CancellingAPausedTaskLeavesALaterOneAlone) {
  const Task paused = Start(ServeHalf());
  ASSERT_TRUE(paused.AwaitHalf());
  BackEnd()->Pause(paused.id);
  The<Loop>().RunUntilIdle();
  const Task later = Start(ServeHalf(), L"later.bin");

  EXPECT_HR(BackEnd()->Cancel(paused.id), S_OK);
  The<HttpServer>().ReleaseHeld();

  EXPECT_EQ(later.AwaitEnd(), 0u);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target(L"later.bin")));
  EXPECT_EQ(exists(Target(PartialName())), GetParam() != Cloud);
}

TEST_P(BackEndTest, NoOtherDownloadWritesTheTargetWhateverTheFormOfItsPath) {
  const Task first = Start(ServeHalf());
  ASSERT_TRUE(first.AwaitHalf());
  const std::wstring target = Target().native();
  const std::wstring folder = Path("to").native();
  for (const DownloaderType type : {Accelerated, Http, Cloud}) {
    for (const std::wstring& path :
         {target, folder + L"\\.\\日记.bin", folder + L"/日记.BIN", folder + L"\\..\\to\\日记.bin",
          target + L".", L"\\\\?\\" + target, L"OSRoot:" + target}) {
      uint64_t id = 0;
      EXPECT_HR(Get(type)->Download(Serve(), L"", path.c_str(), kCookie, kSize, 0, nullptr, &id),
                kTargetBusy)
          << static_cast<int>(type) << " " << Util::Convert::Utf8FromWS(path.c_str());
    }
  }
  The<HttpServer>().ReleaseHeld();
  EXPECT_EQ(first.AwaitEnd(), 0u);
  EXPECT_EQ(Start(Serve()).AwaitEnd(), 0u);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_EQ(Files().size(), 1u);
}

TEST_P(BackEndTest, ASinkMayCancelFromInsideAnEvent) {
  const Task task = Start(ServeHalf());
  task.events->onProgress = [id = task.id] { BackEnd()->Cancel(id); };
  ASSERT_TRUE(The<Loop>().RunUntil([&] { return task.events->percent > 0; }));
  The<Loop>().Advance(kCleanupMs);
  EXPECT_THAT(task.events->names, ElementsAre("connecting", "connected", "cancel"));
  EXPECT_THAT(Files(), IsEmpty());
}

TEST_P(BackEndTest, FallsSilentWhenTheManagerShutsDown) {
  const Task task = Start(ServeHalf());
  ASSERT_TRUE(task.AwaitHalf());
  The<Plugin>().Component(CLSID_CDownloadManager)->UnInit();
  The<HttpServer>().ReleaseHeld();
  The<Loop>().Advance(kCleanupMs);
  EXPECT_THAT(task.events->names, ElementsAre("connecting", "connected"));
  EXPECT_THAT(Files(), testing::Not(IsEmpty()));
}

// The SDK is the process's, so a task of the plug-in's may go on after the plug-in's shutdown; no
// later download of the same file may write beside it until the SDK has stopped it. With the size
// the later one goes on from the partial file, without it starts again.
class CloudShutdownTest : public DownloadsTest, public testing::WithParamInterface<DWORD> {};
INSTANTIATE_TEST_SUITE_P(Downloads, CloudShutdownTest, testing::Values(kSize, DWORD{0}),
                         [](const auto& size) { return size.param ? "Sized" : "Sizeless"; });

TEST_P(CloudShutdownTest, ALaterDownloadTakesNothingFromTheOneBefore) {
  WriteBytes(Target(), "old");
  const Task before = Start(Cloud, ServeHalf(), L"日记.bin", GetParam());
  ASSERT_TRUE(before.AwaitHalf());
  The<Plugin>().Component(CLSID_CDownloadManager)->UnInit();
  Task after = Start(Cloud, Serve(), L"日记.bin", GetParam());
  EXPECT_HR(after.started, kTargetBusy);
  // As a user would try again, until the SDK has said that it stopped the first.
  ASSERT_TRUE(The<Loop>().RunUntil(
      [&] { return (after = Start(Cloud, Serve(), L"日记.bin", GetParam())).started == S_OK; }));
  The<HttpServer>().ReleaseHeld();

  EXPECT_EQ(after.AwaitEnd(), 0u);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));
  EXPECT_THAT(before.events->names, ElementsAre("connecting", "connected"));
}

// Nothing shows a file at the target to be the back end's, so it may be one that the user saved.
TEST_F(DownloadsTest, ACancelLeavesAFileThatTheUserSavedAtTheTargetMeanwhile) {
  for (const DownloaderType type : {Accelerated, Http}) {
    const Task task = Start(type, ServeHalf());
    WriteBytes(Target(), "saved meanwhile");
    Get(type)->Cancel(task.id);
    The<Loop>().Advance(kCleanupMs);
    EXPECT_EQ(ReadBytes(Target()), "saved meanwhile");
    EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));
    remove(Target());
  }
}

// A file beside the target under the name of a working file or of its record may be the user's:
// no download goes on from it, nor deletes it, whether the download ends or is cancelled.
TEST_F(DownloadsTest, AFileOfTheUsersUnderAWorkingFilesNameIsNeitherTakenNorDeleted) {
  const std::pair<LPCWSTR, LPCWSTR> cases[] = {{L"a", L"a.tdl"}, {L"b", L"b.tdl.origin"}};
  for (const auto& [target, usersFile] : cases) {
    SCOPED_TRACE(Util::Convert::Utf8FromWS(usersFile));
    WriteBytes(Target(usersFile), "notes");
    // The service chooses its working file, so it cannot be given another.
    EXPECT_HR(Start(Accelerated, Serve(), target).started, E_FAIL);
    EXPECT_EQ(Start(Http, Serve(), target).AwaitEnd(), 0u);
    EXPECT_TRUE(HaveSameBytes(Source(), Target(target)));
  }
  for (const auto& [target, usersFile] : cases) {
    const Task cancelled = Start(Http, ServeHalf(), target);
    ASSERT_TRUE(cancelled.AwaitHalf());
    Get(Http)->Cancel(cancelled.id);
  }
  The<HttpServer>().ReleaseHeld();
  The<Loop>().Advance(kCleanupMs);
  for (const auto& [target, usersFile] : cases) EXPECT_EQ(ReadBytes(Target(usersFile)), "notes");
  EXPECT_THAT(Files(), ElementsAre(L"a", L"a.tdl", L"b", L"b.tdl.origin"));
}

// A file beside the target is ours only by a record exactly as we write it. Beside anything near
// one, the user's file under a working file's name stays as it is, whichever back end's names those
// are, and so does the near-record.
TEST_F(DownloadsTest, ANearRecordMakesNoFileOurs) {
  using Edit = std::function<std::string(std::string)>;
  const auto line = [](const std::string& record, size_t number) {
    size_t start = 0;
    for (size_t i = 0; i < number; ++i) start = record.find('\n', start) + 1;
    return std::pair(start, record.find('\n', start) + 1 - start);
  };
  const std::pair<const char*, Edit> nearRecords[] = {
      {"one line", [](std::string) { return std::string("users part\n"); }},
      {"the old form", [](std::string) { return std::string("http://x.example/\n65536"); }},
      {"an empty field",
       [&](std::string r) { return r.replace(line(r, 2).first, line(r, 2).second - 1, ""); }},
      {"no final break", [](std::string r) { return r.substr(0, r.size() - 1); }},
      {"an extra line", [](std::string r) { return r + "more\n"; }},
      {"CRLF",
       [](std::string r) {
         for (size_t at = 0; (at = r.find('\n', at)) != r.npos; at += 2) r.insert(at, "\r");
         return r;
       }},
      {"a BOM", [](std::string r) { return "\xEF\xBB\xBF" + r; }},
      {"a field missing",
       [&](std::string r) { return r.erase(line(r, 3).first, line(r, 3).second); }},
      {"a number with a leading 0", [&](std::string r) { return r.insert(line(r, 3).first, "0"); }},
  };
  const CZQStringW url = Serve();
  for (const DownloaderType type : {Accelerated, Http, Cloud}) {
    const CZQStringW working = type == Cloud ? L"x.pxdl.pxdl" : L"x.tdl";
    const std::filesystem::path file = Target(working);
    const std::filesystem::path record = Target(working + L".origin");
    for (const auto& [name, edit] : nearRecords) {
      SCOPED_TRACE(name + std::string(type == Cloud ? " cloud" : type == Http ? " http" : ""));
      // But for the edit, the record would name the user's file.
      ASSERT_TRUE(BeginWorkingFile(Target(L"x").c_str(), file.c_str(), {url, kSize}));
      WriteBytes(file, "users tdl");
      const std::string nearRecord = edit(ReadBytes(record));
      WriteBytes(record, nearRecord);

      const Task task = Start(type, url, L"x");
      if (type == Accelerated) {
        EXPECT_HR(task.started, E_FAIL);
      } else {
        EXPECT_EQ(task.AwaitEnd(), 0u);
        EXPECT_TRUE(HaveSameBytes(Source(), Target(L"x")));
      }
      The<Loop>().Advance(kCleanupMs);
      EXPECT_EQ(ReadBytes(file), "users tdl");
      EXPECT_EQ(ReadBytes(record), nearRecord);
      std::vector<CZQStringW> left = {working, working + L".origin"};
      if (type != Accelerated) left.push_back(L"x");
      EXPECT_THAT(Files(), testing::UnorderedElementsAreArray(left));
      std::filesystem::remove_all(Path("to"));
      create_directories(Path("to"));
    }
  }
  // A note of the user's under the name of a record beside the target.
  for (const DownloaderType type : {Accelerated, Http, Cloud}) {
    WriteBytes(Target(L"notes.origin"), Util::Convert::Utf8FromWS(url) + "\n");
    EXPECT_EQ(Start(type, url, L"notes").AwaitEnd(), 0u);
    The<Loop>().Advance(kCleanupMs);
    EXPECT_EQ(ReadBytes(Target(L"notes.origin")), Util::Convert::Utf8FromWS(url) + "\n");
    EXPECT_THAT(Files(), testing::UnorderedElementsAre(L"notes", L"notes.origin"));
  }
}

// The record appears whole or not at all, before the working file's first byte: a download whose
// record cannot be moved into place starts nothing, and the next finds nothing of it.
TEST_P(BackEndTest, ARecordThatCannotBeWrittenLeavesNothingBehind) {
  WriteBytes(Target(), "old");
  The<Faults>().Fail("fs.rename", 1);
  EXPECT_HR(Start(Serve()).started, E_FAIL);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));

  EXPECT_EQ(Start(Serve()).AwaitEnd(), 0u);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));
}

// Without a total, neither the request's nor a first answer's, nothing shows what a resume must
// come to: a download stopped before its total was recorded starts over.
TEST_F(DownloadsTest, ADownloadStoppedBeforeItsTotalWasRecordedStartsOver) {
  const CZQStringW url = ServeHalf();
  const Task stopped = Start(Http, url, L"日记.bin", 0);
  The<Faults>().Fail("fs.rename", 1);  // The record of the total, which the first answer gives.
  ASSERT_TRUE(stopped.AwaitHalf());
  The<Plugin>().Component(CLSID_CDownloadManager)->UnInit();  // As if the process were killed.
  The<HttpServer>().ReleaseHeld();
  The<Loop>().Advance(kCleanupMs);
  ASSERT_THAT(Files(), ElementsAre(L"日记.bin.tdl", L"日记.bin.tdl.origin"));

  Serve();
  EXPECT_EQ(Start(Http, url, L"日记.bin", 0).AwaitEnd(), 0u);
  EXPECT_EQ(The<HttpServer>().Requests().back().Header("range"), "");
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));
}

// A record names the very file that it was written with. A working file replaced since, while the
// download was paused or after it was killed, is another's, and nothing goes on from it.
TEST_F(DownloadsTest, AReplacedWorkingFileIsNotGoneOn) {
  const std::string other(50000, 'o');
  const std::filesystem::path working = Target(L"日记.bin.tdl");
  const auto replace = [&] {
    WriteBytes(Path("other"), other);
    std::filesystem::rename(Path("other"), working);
  };
  const Task paused = PausedHalfway("/paused", {}, HttpResponse{});
  replace();
  EXPECT_HR(Get(Http)->Resume(paused.id), E_FAIL);
  EXPECT_HR(Get(Http)->Cancel(paused.id), S_OK);
  The<Loop>().Advance(kCleanupMs);
  EXPECT_EQ(ReadBytes(working), other);
  EXPECT_THAT(Files(), ElementsAre(L"日记.bin.tdl"));
  remove(working);

  PausedHalfway("/killed", {}, HttpResponse{});
  The<Plugin>().Component(CLSID_CDownloadManager)->UnInit();
  replace();
  The<HttpServer>().ReleaseHeld();
  EXPECT_EQ(Start(Http, The<HttpServer>().Url("/killed")).AwaitEnd(), 0u);
  EXPECT_EQ(The<HttpServer>().Requests().back().Header("range"), "");
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_EQ(ReadBytes(working), other);
  EXPECT_THAT(Files(), ElementsAre(L"日记.bin", L"日记.bin.tdl"));
}

// A download goes on from the numbered working file of its own that an earlier run left, and what
// is its own goes when it ends; the user's file under the first name stays.
TEST_F(DownloadsTest, AKilledDownloadGoesOnFromItsNumberedWorkingFile) {
  WriteBytes(Target(L"日记.bin.tdl"), "users tdl");
  PausedHalfway("/numbered", {}, HttpResponse{});
  The<Plugin>().Component(CLSID_CDownloadManager)->UnInit();
  The<HttpServer>().ReleaseHeld();
  EXPECT_THAT(Files(), testing::Contains(L"日记.bin(1).tdl"));

  EXPECT_EQ(Start(Http, The<HttpServer>().Url("/numbered")).AwaitEnd(), 0u);
  EXPECT_EQ(The<HttpServer>().Requests().back().Header("range"), "bytes=32768-");
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_EQ(ReadBytes(Target(L"日记.bin.tdl")), "users tdl");
  EXPECT_THAT(Files(), ElementsAre(L"日记.bin", L"日记.bin.tdl"));
}

// The SDK may write on after a cancel, and even finish the file, until it reports that it has
// stopped: the record stays until then, and what the SDK left goes by it.
TEST_F(DownloadsTest, ACancelledCloudDownloadLeavesNothingThatTheSdkFinishedAfterTheCancel) {
  const Task task = Start(Cloud, ServeHalf());
  ASSERT_TRUE(task.AwaitHalf());
  The<Faults>().Fail("fs.delete");  // As while the SDK still has its partial file open.
  EXPECT_HR(Get(Cloud)->Cancel(task.id), S_OK);
  The<Faults>().Clear();
  // As the SDK does with a file that it has all of.
  std::filesystem::rename(Target(L"日记.bin.pxdl.pxdl"), Target(L"日记.bin.pxdl"));
  The<HttpServer>().ReleaseHeld();
  The<Loop>().Advance(kCleanupMs);
  EXPECT_THAT(Files(), IsEmpty());
}

// A claimed working file is refused to every other download, as its target, or as a working file
// that the service would choose; where the back end chooses, it takes another name.
TEST_F(DownloadsTest, NoDownloadWritesAnothersWorkingFile) {
  WriteBytes(Path("other.bin"), std::string(16 * kKiB, 'o'));
  const CZQStringW other = The<HttpServer>().Serve("/other", {.file = Path("other.bin")});
  const Task first = PausedHalfway("/first", {}, HttpResponse{});  // Writing 日记.bin.tdl.
  const Task second = PausedHalfway("/second", {}, HttpResponse{}, L"x.tdl");
  for (const DownloaderType type : {Accelerated, Http}) {
    EXPECT_HR(Start(type, other, L"日记.bin.tdl", 0).started, kTargetBusy);
  }
  EXPECT_HR(Start(Accelerated, other, L"x", 0).started, kTargetBusy);
  EXPECT_EQ(Start(Http, other, L"x", 0).AwaitEnd(), 0u);

  The<HttpServer>().ReleaseHeld();
  for (const Task* paused : {&first, &second}) {
    EXPECT_HR(Get(Http)->Resume(paused->id), S_OK);
    EXPECT_EQ(paused->AwaitEnd(), 0u);
  }
  The<Loop>().Advance(kCleanupMs);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_TRUE(HaveSameBytes(Source(), Target(L"x.tdl")));
  EXPECT_TRUE(HaveSameBytes(Path("other.bin"), Target(L"x")));
  EXPECT_THAT(Files(), ElementsAre(L"x", L"x.tdl", L"日记.bin"));
}

// A download that was killed leaves its working file and the record that makes it ours. Another
// download may then finish in its place, and its file is no working file after that.
TEST_F(DownloadsTest, AFinishedFileIsNoLongerTheWorkingFileThatItReplaced) {
  const CZQStringW url = Serve();
  const CZQStringW working = Target(L"日记.bin.tdl").c_str();
  ASSERT_TRUE(BeginWorkingFile(Target().c_str(), working, {url, kSize}));
  WriteBytes(working.GetString(), ReadBytes(Source()).substr(0, kHalf));
  WriteBytes(Path("other.bin"), std::string(16 * kKiB, 'o'));
  const CZQStringW other = The<HttpServer>().Serve("/other", {.file = Path("other.bin")});

  EXPECT_EQ(Start(Http, other, L"日记.bin.tdl", 0).AwaitEnd(), 0u);
  EXPECT_EQ(Start(Http, url).AwaitEnd(), 0u);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_TRUE(HaveSameBytes(Path("other.bin"), working.GetString()));
}

TEST_F(DownloadsTest, APartialFileIsUsedOnlyAsFarAsTheServerAgrees) {
  const std::string whole = ReadBytes(Source());
  const struct {
    std::string path;
    std::string partial;
    bool ignoresRange;
  } cases[] = {
      {"/range-ignored", "not the beginning", true},
      {"/whole-already", whole, false},
      {"/longer-than-the-file", whole + "more", false},
  };
  std::vector<Task> paused;
  for (const auto& [path, partial, ignoresRange] : cases) {
    const std::wstring name = Util::Convert::Utf8ToWS(path.substr(1)).GetString();
    paused.push_back(PausedHalfway(path, {}, {.ignoresRange = ignoresRange}, name.c_str()));
  }
  The<HttpServer>().ReleaseHeld();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::wstring name = Util::Convert::Utf8ToWS(cases[i].path.substr(1)).GetString();
    SCOPED_TRACE(cases[i].path);
    WriteBytes(Target((name + L".tdl").c_str()), cases[i].partial);
    EXPECT_HR(Get(Http)->Resume(paused[i].id), S_OK);
    EXPECT_EQ(paused[i].AwaitEnd(), 0u);
    EXPECT_TRUE(HaveSameBytes(Source(), Target(name.c_str())));
  }
}

// The client goes on from a paused download only while the server serves the same version. Each
// ends with exactly the file that the server has now.
TEST_F(DownloadsTest, AResumeAgainstAChangedFileGivesExactlyTheNewFile) {
  WriteBytes(Path("new.bin"), std::string(kSize, 'n'));
  const HttpResponse changed = {.file = Path("new.bin"), .etag = "\"new\""};
  HttpResponse lying = changed;
  lying.ignoresIfRange = true;
  const struct {
    std::string path;
    HttpResponse first;
    HttpResponse then;
  } cases[] = {
      {"/answered-whole", {}, changed},
      {"/a-range-of-the-new-file", {}, lying},
      {"/a-range-from-elsewhere", {}, {.rangeFrom = kHalf / 2}},
      // A value that no request could carry is no validator, even when the server sends it again
      // with a range of whatever it has.
      {"/a-validator-with-a-line-break",
       {.etag = "\"v\rx\""},
       {.file = changed.file, .etag = "\"v\rx\"", .ignoresIfRange = true}},
  };
  std::vector<Task> paused;
  for (const auto& [path, first, then] : cases) {
    const std::wstring name = Util::Convert::Utf8ToWS(path.substr(1)).GetString();
    paused.push_back(PausedHalfway(path, first, then, name.c_str()));
  }
  The<HttpServer>().ReleaseHeld();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::wstring name = Util::Convert::Utf8ToWS(cases[i].path.substr(1)).GetString();
    SCOPED_TRACE(cases[i].path);
    EXPECT_HR(Get(Http)->Resume(paused[i].id), S_OK);
    EXPECT_EQ(paused[i].AwaitEnd(), 0u);
    const auto served = cases[i].then.file.empty() ? Source() : cases[i].then.file;
    EXPECT_TRUE(HaveSameBytes(served, Target(name.c_str())));
  }
  The<Loop>().Advance(kCleanupMs);
  EXPECT_EQ(Files().size(), std::size(cases));
}

// Without a size in the request, the first answer's total is the file's. A resume whose answer is
// of another total or stops short of it, or that finds the file whole at another size, starts
// over; one whose size shows only at the end fails. The user's file stays until the end.
TEST_F(DownloadsTest, AResumeGoesOnOnlyWithAFileOfTheFirstAnswersSize) {
  const std::string whole = ReadBytes(Source());
  WriteBytes(Path("longer.bin"), std::string(kSize + kHalf, 'l'));
  WriteBytes(Path("shorter.bin"), std::string(kHalf, 's'));
  const HttpResponse longer = {.file = Path("longer.bin"), .etag = "\"v\""};
  const auto ranged = [](HttpResponse range, HttpResponse otherwise) {
    return [=](const HttpRequest& request) {
      return request.Header("range").empty() ? otherwise : range;
    };
  };
  const struct {
    std::string path;
    HttpResponse first;
    Later later;
    std::optional<std::filesystem::path> served;  // Nothing: the download fails.
  } cases[] = {
      {"/another-total", {.etag = "\"v\""}, ranged(longer, longer), Path("longer.bin")},
      {"/a-range-short-of-the-end", {}, ranged({.claimedLength = kHalf / 2}, {}), Source()},
      {"/whole-at-another-size",
       {},
       ranged({.file = Path("shorter.bin"), .ignoresIfRange = true}, {.file = Path("shorter.bin")}),
       Path("shorter.bin")},
      {"/no-total-and-cut",
       {},
       ranged({.withoutLength = true, .cutAt = kHalf + kHalf / 2}, {}),
       std::nullopt},
  };
  std::vector<Task> paused;
  for (const auto& [path, first, later, served] : cases) {
    const std::wstring name = Util::Convert::Utf8ToWS(path.substr(1)).GetString();
    WriteBytes(Target(name.c_str()), "old");
    paused.push_back(PausedHalfway(path, first, later, name.c_str(), 0));
  }
  The<HttpServer>().ReleaseHeld();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::wstring name = Util::Convert::Utf8ToWS(cases[i].path.substr(1)).GetString();
    SCOPED_TRACE(cases[i].path);
    EXPECT_HR(Get(Http)->Resume(paused[i].id), S_OK);
    const auto served = cases[i].served;
    EXPECT_EQ(paused[i].AwaitEnd() == 0u, served.has_value());
    if (served) {
      EXPECT_TRUE(HaveSameBytes(*served, Target(name.c_str())));
    } else {
      EXPECT_EQ(ReadBytes(Target(name.c_str())), "old");
    }
  }
  The<Loop>().Advance(kCleanupMs);
  EXPECT_EQ(Files().size(), std::size(cases));
}

// Here the client knows no total.
TEST_F(DownloadsTest, ThePercentIsOfTheSizeThatTheRequestGave) {
  const Task task = Start(Http, Serve({.withoutLength = true, .holdAt = kHalf}));
  EXPECT_TRUE(task.AwaitHalf());
  The<HttpServer>().ReleaseHeld();
  EXPECT_EQ(task.AwaitEnd(), 0u);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
}

// The client tells the low 32 bits of the total, so a file of 4 GiB and 64 KiB that is cut at
// 64 KiB looks whole to it; only the end of the download may say so.
TEST_F(DownloadsTest, TheClientsTotalNeverShowsTheDownloadAtItsEndBeforeItEnds) {
  The<Faults>().Fail("http.lengthCheck");
  constexpr uint64_t k4GiB = uint64_t{4} * 1024 * kKiB * kKiB;
  const Task task = Start(Http, Serve({.claimedLength = k4GiB + kSize}), L"日记.bin", 0);
  EXPECT_EQ(task.AwaitEnd(), 0u);
  ASSERT_THAT(task.events->percents, testing::SizeIs(testing::Gt(1u)));
  EXPECT_EQ(task.events->percents.back(), 100);
  task.events->percents.pop_back();
  EXPECT_THAT(task.events->percents, testing::Each(testing::Lt(100)));
}

// The bytes that a resumed transfer found on disk did not just come.
TEST_F(DownloadsTest, AResumedDownloadsSpeedCountsOnlyWhatCameAfterTheResume) {
  constexpr uint64_t kRate = 32 * kKiB;
  m_options.rate = kRate;
  Restart(kAlice);
  const Task task = Start(Http, ServeHalf());
  ASSERT_TRUE(The<Loop>().RunUntil([&] { return task.events->percent > 25; }));
  Get(Http)->Pause(task.id);
  The<HttpServer>().ReleaseHeld();
  task.events->speeds.clear();

  Get(Http)->Resume(task.id);
  EXPECT_EQ(task.AwaitEnd(), 0u);
  EXPECT_TRUE(HaveSameBytes(Source(), Target()));
  EXPECT_EQ(The<HttpServer>().Requests().back().Header("range").substr(0, 6), "bytes=");
  ASSERT_THAT(task.events->speeds, testing::Not(IsEmpty()));
  EXPECT_LT(std::ranges::max(task.events->speeds), static_cast<int>(3 * kRate));
}

TEST_F(DownloadsTest, ABodyShorterThanTheRequestsSizeFailsTheDownload) {
  const struct {
    const char* name;
    HttpResponse response;
  } cuts[] = {
      {"a length that is too short", {.claimedLength = kHalf}},
      {"cut without a length", {.withoutLength = true, .cutAt = kHalf}},
      {"cut while chunked", {.chunked = true, .cutAt = kHalf}},
  };
  for (const DownloaderType type : {Http, Cloud}) {
    for (const auto& [name, response] : cuts) {
      SCOPED_TRACE(name);
      WriteBytes(Target(), "old");
      EXPECT_GT(Start(type, Serve(response)).AwaitEnd(), 0u);
      The<Loop>().Advance(kCleanupMs);
      EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));
      EXPECT_EQ(ReadBytes(Target()), "old");
    }
  }
}

// As WinINet does here, the client, and the SDK on it, may end a body cut short of its length like
// a whole one.
TEST_F(DownloadsTest, ABodyShorterThanTheClientsTotalFailsWhenTheRequestGaveNoSize) {
  The<Faults>().Fail("http.lengthCheck");
  const struct {
    const char* name;
    HttpResponse response;
  } cuts[] = {
      {"cut", {.cutAt = kHalf}},
      {"a length that is too long", {.claimedLength = 2 * kSize}},
  };
  for (const DownloaderType type : {Http, Cloud}) {
    for (const auto& [name, response] : cuts) {
      SCOPED_TRACE(name);
      WriteBytes(Target(), "old");
      EXPECT_GT(Start(type, Serve(response), L"日记.bin", 0).AwaitEnd(), 0u);
      The<Loop>().Advance(kCleanupMs);
      EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));
      EXPECT_EQ(ReadBytes(Target()), "old");
    }
  }
}

TEST_F(DownloadsTest, AWholeBodyOfAnySizeCompletesWhenTheRequestGaveNone) {
  const HttpResponse whole[] = {{.withoutLength = true}, {.chunked = true}};
  for (const HttpResponse& response : whole) {
    EXPECT_EQ(Start(Http, Serve(response), L"a", 0).AwaitEnd(), 0u);
    EXPECT_TRUE(HaveSameBytes(Source(), Target(L"a")));
    remove(Target(L"a"));
  }
}

TEST_F(DownloadsTest, AWorkingFileGoesOnOnlyWhenItComesFromTheSameAddressAndVersion) {
  enum class Record { None, OtherAddress, OtherVersion, Same };
  const std::string whole = ReadBytes(Source());
  const std::string other(kSize, 'x');
  const CZQStringW url = Serve();
  const struct {
    const char* name;
    std::string partial;
    Record record;
  } cases[] = {
      {"no record", other.substr(0, kHalf), Record::None},
      {"no record, and the new file's length", other, Record::None},
      {"another address", other.substr(0, kHalf), Record::OtherAddress},
      {"another version", other.substr(0, kHalf), Record::OtherVersion},
      {"the same", whole.substr(0, kHalf), Record::Same},
  };
  for (const DownloaderType type : {Http, Cloud}) {
    const CZQStringW workingName = type == Http ? L"日记.bin.tdl" : L"日记.bin.pxdl.pxdl";
    const CZQStringW working = CZQStringW(Target(workingName).c_str());
    for (const auto& [name, partial, record] : cases) {
      SCOPED_TRACE(name);
      // The client goes on only under what it knows of the version, from a transfer of its own:
      // one that stopped halfway, and whose end the back end has heard. Then the working file and
      // its record are as the case has them.
      Serve({.holdAt = kHalf});
      const Task stopped = Start(type, url);
      ASSERT_TRUE(stopped.AwaitHalf());
      Get(type)->Pause(stopped.id);
      Get(type)->Cancel(stopped.id);
      The<Loop>().Advance(kCleanupMs);
      Serve();
      // The back ends know no version but the size that they expect.
      DeleteOwnWorkingFile(working);
      if (record != Record::None) {
        ASSERT_TRUE(BeginWorkingFile(Target().c_str(), working,
                                     {record == Record::OtherAddress ? url + L"?old" : url,
                                      record == Record::OtherVersion ? kSize + 1 : kSize}));
      }
      WriteBytes(working.GetString(), partial);
      // Without a record of ours, the file is the user's.
      const bool kept = record == Record::None;

      EXPECT_EQ(Start(type, url).AwaitEnd(), 0u);
      EXPECT_TRUE(HaveSameBytes(Source(), Target()));
      const bool resumed = The<HttpServer>().Requests().back().Header("range") == "bytes=32768-";
      EXPECT_EQ(resumed, record == Record::Same);
      The<Loop>().Advance(kCleanupMs);
      if (kept) {
        EXPECT_THAT(Files(), testing::UnorderedElementsAre(L"日记.bin", workingName));
        EXPECT_EQ(ReadBytes(working.GetString()), partial);
        remove(std::filesystem::path(working.GetString()));
      } else {
        EXPECT_THAT(Files(), ElementsAre(L"日记.bin"));
      }
      remove(Target());
      remove(Target(workingName));
    }
  }
}

// Only our record beside a file makes it a working file of ours. The user's files of those names
// stay as they are, and the SDK is given names that are free.
TEST_F(DownloadsTest, ACloudDownloadLeavesTheUsersFilesOfItsWorkingNamesAlone) {
  const std::vector<std::vector<CZQStringW>> cases = {
      {L"日记.bin.pxdl"},
      {L"日记.bin.pxdl.pxdl"},
      {L"日记.bin.pxdl", L"日记.bin(1).pxdl.pxdl"},
  };
  for (const std::vector<CZQStringW>& users : cases) {
    SCOPED_TRACE(Util::Convert::Utf8FromWS(users.front()));
    for (const CZQStringW& name : users) WriteBytes(Target(name), "mine");
    EXPECT_EQ(Start(Cloud, Serve()).AwaitEnd(), 0u);
    The<Loop>().Advance(kCleanupMs);
    EXPECT_TRUE(HaveSameBytes(Source(), Target()));
    std::vector<CZQStringW> expected = users;
    expected.push_back(L"日记.bin");
    EXPECT_THAT(Files(), testing::UnorderedElementsAreArray(expected));
    for (const CZQStringW& name : users) EXPECT_EQ(ReadBytes(Target(name)), "mine");
    std::filesystem::remove_all(Path("to"));
    create_directories(Path("to"));
  }
}

TEST_F(DownloadsTest, FollowsARedirectAndTakesTheServersSizeWhenGivenNone) {
  const CZQStringW moved = The<HttpServer>().Serve("/moved", {.status = 302, .location = L"/file"});
  ServeHalf();
  EXPECT_TRUE(Start(Http, moved, L"a", 0).AwaitHalf());
}

TEST_F(DownloadsTest, ADownloaderRefusesWorkOutsideInitAndGoesOnCounting) {
  const auto downloader = Get(Http);
  const Task first = Start(Http, ServeHalf());
  CZQBSTR text;
  EXPECT_HR(downloader->SetTaskUserData(first.id, L"mine"), S_OK);
  EXPECT_HR(downloader->GetTaskUserData(first.id, text.Put()), S_OK);
  EXPECT_EQ(text.View(), L"mine");
  EXPECT_HR(downloader->Init(), S_FALSE);

  EXPECT_HR(downloader->Uninit(), S_OK);
  EXPECT_HR(downloader->Pause(first.id), E_FAIL);
  EXPECT_EQ(Start(Http, Serve()).id, 0u);

  EXPECT_HR(downloader->Init(), S_OK);
  EXPECT_EQ(Start(Http, L"nonsense").id, kNoDownloadTask);
  EXPECT_EQ(Start(Http, Serve()).id, first.id + 1);
}

TEST_F(DownloadsTest, TheManagerKeepsNoCloudDownloaderThatCouldNotStart) {
  The<Faults>().Fail("com.load");
  EXPECT_FALSE(Get(Cloud));
  EXPECT_FALSE(Get(Cloud));
  EXPECT_TRUE(The<Log>().Contains(L"CPXDownloadWrapper::Init 2 failed"));
  IDownloader* unwritten = nullptr;
  EXPECT_HR(Manager()->GetDownloader(DownloaderType{3}, &unwritten), S_OK);

  The<Faults>().Clear();
  ASSERT_TRUE(Get(Cloud));
  EXPECT_EQ(Get(Cloud), Get(Cloud));
  EXPECT_HR(The<Plugin>().Create<IDownloader>(CLSID_CPxDownloaderBase)->Init(), S_OK);
  EXPECT_THAT(
      The<SdkDownloads>().inits,
      ElementsAre(ElementsAre(L"OSRoot:\\" + Util::Dir::GetAppDataDir() + L"Quorvex\\Mivo\\",
                              L"PCMivo", L"windows", L"310", L"PC", L"KPC_TRELLIN")));
}

TEST_F(DownloadsTest, ACloudTaskStaysPausedWhenTheSdkRefusesItAndReadsNoTotalAsNoProgress) {
  const Task task = Start(Cloud, ServeHalf());
  ASSERT_TRUE(task.AwaitHalf());
  The<SdkDownloads>().TellLater(&IDownloadNotify::OnDownloadProgress, L"download-1",
                                PXDownloadProgress{.total = 0, .done = 5, .speed = 0});
  EXPECT_TRUE(The<Loop>().RunUntil([&] { return task.events->percent == 0; }, 5000));

  Get(Cloud)->Pause(task.id);
  The<Faults>().Fail("sdk.addTask", 1);
  EXPECT_HR(Get(Cloud)->Resume(task.id), E_FAIL);
  EXPECT_HR(Get(Cloud)->Resume(task.id), S_OK);
}

}  // namespace
