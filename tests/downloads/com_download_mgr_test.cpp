// The download manager as COM clients see it.
#include "devhost/app/fetch.h"
#include "devhost/services/http/accelerator.h"
#include "devhost/services/http/http_server.h"
#include "host/cloud_sdk.h"
#include "host/downloads.h"
#include "host/plugin_classes.h"
#include "host/popup_tip.h"
#include "tests/support/host_test.h"
#include "tests/support/path_spellings.h"
#include "tests/support/slots.h"

namespace {

using testing::Pair;

// Keeps the latest percentage and the final error under each download's id. An id that is absent
// from a map has had no such callback, and the tests rely on this to prove silence.
struct Client : CComObjectRoot, IDownloadMgrEvent {
  COM_MAP(IUnknown);

  STDMETHODIMP OnDownloadMgrProgress(DWORD id, float percent, int) override {
    return Give(&percents[id], percent);
  }
  STDMETHODIMP OnDownloadMgrComplete(DWORD id, DWORD error) override {
    return Give(&errors[id], error);
  }

  std::map<DWORD, float> percents;
  std::map<DWORD, DWORD> errors;
};

class DownloadMgrTest : public PluginTest {
 protected:
  void OnLogIn() override {
    PluginTest::OnLogIn();
    m_manager = The<Plugin>().Create<IDownloadMgr>(CLSID_CDownloadMgr);
    // Init has to come before the first download. The tests that call UnInit show what ends with
    // it.
    Query<IZQComponent>(m_manager)->Init();
    m_client = Make<Client>();
  }
  void TearDown() override {
    // The manager's code lives in the plug-in, so its last reference must go before the base class
    // takes the plug-in down.
    m_manager.Reset();
    PluginTest::TearDown();
  }

  HRESULT Download(BOOL useHttp, const CZQStringW& url, LPCWSTR name) {
    return m_manager->Download(useHttp, url, Path(name).c_str(), nullptr, 0, 0, m_client, &m_id);
  }
  bool AwaitEnds(size_t count) const {
    // The count covers all downloads that the client has seen end, not just those since the last
    // wait.
    return The<Loop>().RunUntil([&] { return m_client->errors.size() == count; });
  }

  CComPtr<IDownloadMgr> m_manager;
  CComPtr<Client> m_client;
  DWORD m_id = 0;
};

TEST_F(DownloadMgrTest, ReportsEachDownloadUnderItsOwnIdAndARefusalAtOnce) {
  const CZQStringW url = The<HttpServer>().Serve("/file", {.body = "bytes"});
  EXPECT_HR(Download(TRUE, url, L"http"), S_OK);
  EXPECT_HR(Download(FALSE, url, L"accelerated"), S_OK);
  // Downloads 1 and 2 are already running and still finish below, so withdrawing the service
  // affects only later requests.
  The<Core>().Withdraw(IID_IXQDownloadService);
  EXPECT_HR(Download(FALSE, url, L"no service"), E_FAIL);
  EXPECT_HR(Download(TRUE, url + L"-none", L"missing"), S_OK);
  The<Core>().Withdraw(IID_IDownloadManager);
  EXPECT_HR(Download(TRUE, url, L"no manager"), E_FAIL);
  // Refused requests use up an id as well: 3 and 5 were refused, and 4 went on to fail with the
  // server's 404.
  EXPECT_EQ(m_id, 5u);

  ASSERT_TRUE(AwaitEnds(3));
  EXPECT_THAT(m_client->errors, ElementsAre(Pair(1, 0), Pair(2, 0), Pair(4, 404)));
  EXPECT_THAT(m_client->percents, ElementsAre(Pair(1, 100), Pair(2, 100)));
  The<Loop>().Advance(200);  // The failed one's working file, made before its first byte, goes.
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"accelerated", L"http"));
}

TEST_F(DownloadMgrTest, CancelEndsADownloadAndUnInitOnlyItsCallbacks) {
  // Holding the answer before its first byte keeps both downloads in flight until ReleaseHeld,
  // whatever the timing.
  const CZQStringW url = The<HttpServer>().Serve("/file", {.body = "bytes", .holdAt = 0});
  Download(TRUE, url, L"cancelled");
  Download(TRUE, url, L"goes on");
  EXPECT_HR(m_manager->Cancel(1), S_OK);
  // An id that was not given out is no error.
  EXPECT_HR(m_manager->Cancel(99), S_OK);
  Query<IZQComponent>(m_manager)->UnInit();
  The<HttpServer>().ReleaseHeld();

  EXPECT_TRUE(The<Loop>().RunUntil([&] { return exists(Path("goes on")); }));
  The<Loop>().Advance(200);
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"goes on"));
  // Neither the cancelled download nor the one that finished after UnInit is reported to the
  // client.
  EXPECT_THAT(m_client->errors, IsEmpty());
}

TEST_F(DownloadMgrTest, ADownloadAfterTheDownloadersWereMadeAgainReachesOnlyItsOwnClient) {
  Download(TRUE, The<HttpServer>().Serve("/held", {.body = "old", .holdAt = 0}), L"old");
  // This makes the downloaders anew while the first transfer is still open, so their task numbers
  // may begin again.
  The<Plugin>().Component(CLSID_CDownloadManager)->UnInit();
  The<HttpServer>().ReleaseHeld();

  const auto later = Make<Client>();
  const CZQStringW url = The<HttpServer>().Serve("/file", {.body = "bytes"});
  m_manager->Download(TRUE, url, Path("new").c_str(), nullptr, 0, 0, later, &m_id);
  EXPECT_TRUE(The<Loop>().RunUntil([&] { return !later->errors.empty(); }));
  // The manager goes on counting, so the new download has id 2 even where its downloader's task
  // number repeats the old one. Matching by the task number alone would reach the wrong client.
  EXPECT_THAT(later->errors, ElementsAre(Pair(2, 0)));
  EXPECT_THAT(later->percents, ElementsAre(Pair(2, 100)));
  EXPECT_THAT(m_client->errors, IsEmpty());
  EXPECT_THAT(m_client->percents, IsEmpty());
  // The first download will never end, so nothing but the client itself keeps its callback.
  m_client->AddRef();
  // Release returns the remaining count. A 1 means that m_client holds the only reference, so the
  // manager has dropped the sink of a download that can no longer end.
  EXPECT_EQ(m_client->Release(), 1u);
}

// An HTTP downloader made again where the last one was, as an allocator may place it: one address
// whose task ids start again. The download manager's downloader of the moment does the work.
class DownloaderInPlace : public CComObjectRoot,
                          public IDownloadManager,
                          public IDownloader,
                          public IDownloaderEvent {
 public:
  COM_MAP(IDownloadManager, IDownloader, IDownloaderEvent);

  STDMETHODIMP GetDownloader(DownloaderType, IDownloader** downloader) override {
    // Every type gets this same object, which is what keeps the address constant over a MakeAgain.
    return CComPtr<IDownloader>(this).CopyTo(downloader);
  }

  STDMETHODIMP_(DownloaderType) GetType() override { return DownloaderType::Http; }
  STDMETHODIMP Init() override { return S_FALSE; }
  STDMETHODIMP Uninit() override { return S_FALSE; }
  STDMETHODIMP Download(LPCWSTR url, LPCWSTR referrer, LPCWSTR savePath, LPCWSTR cookie,
                        DWORD sizeLow, DWORD sizeHigh, IDownloaderEvent* sink,
                        uint64_t* id) override {
    // The caller's sink is kept here and this object passed on in its place, so the events can be
    // sent on under its own address. The task id goes back unchanged.
    m_sink = sink;
    return Now()->Download(url, referrer, savePath, cookie, sizeLow, sizeHigh, this, id);
  }
  STDMETHODIMP Cancel(uint64_t id) override { return Now()->Cancel(id); }
  STDMETHODIMP Pause(uint64_t id) override { return Now()->Pause(id); }
  STDMETHODIMP Resume(uint64_t id) override { return Now()->Resume(id); }
  STDMETHODIMP SetTaskUserData(uint64_t id, LPCWSTR text) override {
    return Now()->SetTaskUserData(id, text);
  }
  STDMETHODIMP GetTaskUserData(uint64_t id, BSTR* text) override {
    return Now()->GetTaskUserData(id, text);
  }
  STDMETHODIMP_(const DownloadParam*) GetTaskInfo(uint64_t id) override {
    return Now()->GetTaskInfo(id);
  }
  STDMETHODIMP GetTempFileExt(BSTR* extension) override { return Now()->GetTempFileExt(extension); }
  STDMETHODIMP Reserved() override { return S_OK; }

  // The events, as this downloader's own.
  STDMETHODIMP OnDownloadProgress(IDownloader*, uint64_t id, float percent, int speed) override {
    // The real downloader is replaced by this object as the sender. The manager must see one and
    // the same sender before and after the downloaders are made again.
    return m_sink->OnDownloadProgress(this, id, percent, speed);
  }
  STDMETHODIMP OnDownloadConnecting(IDownloader*, uint64_t id) override {
    return m_sink->OnDownloadConnecting(this, id);
  }
  STDMETHODIMP OnDownloadConnected(IDownloader*, uint64_t id) override {
    return m_sink->OnDownloadConnected(this, id);
  }
  STDMETHODIMP OnDownloadCancel(IDownloader*, uint64_t id) override {
    return m_sink->OnDownloadCancel(this, id);
  }
  STDMETHODIMP OnDownloadPause(IDownloader*, uint64_t id) override {
    return m_sink->OnDownloadPause(this, id);
  }
  STDMETHODIMP OnDownloadResume(IDownloader*, uint64_t id) override {
    return m_sink->OnDownloadResume(this, id);
  }
  STDMETHODIMP OnDownloadComplete(IDownloader*, uint64_t id, DWORD error) override {
    return m_sink->OnDownloadComplete(this, id, error);
  }

  // Made again by the download manager's next request.
  static void MakeAgain() { The<Plugin>().Component(CLSID_CDownloadManager)->UnInit(); }

 private:
  // The downloader is looked up for each call. A stored pointer would go on using the old one
  // after MakeAgain.
  static CComPtr<IDownloader> Now() {
    CComPtr<IDownloader> downloader;
    Query<IDownloadManager>(The<Plugin>().Component(CLSID_CDownloadManager))
        ->GetDownloader(DownloaderType::Http, downloader.Put());
    return downloader;
  }

  // There is one sink for all tasks, and a later Download replaces it, so an earlier task's events
  // would then go to the newer sink.
  CComPtr<IDownloaderEvent> m_sink;
};

TEST_F(DownloadMgrTest, AnIdFromBeforeUnInitCancelsNoLaterDownload) {
  const auto inPlace = Make<DownloaderInPlace>();
  // The object has several interface bases at different addresses, and the cast picks the one that
  // belongs to this IID.
  The<Core>().Offer(IID_IDownloadManager, static_cast<IDownloadManager*>(inPlace.Get()));
  Download(TRUE, The<HttpServer>().Serve("/old", {.body = "old", .holdAt = 0}), L"old");
  const DWORD oldId = m_id;
  // The order matters: the manager is ended with its download still held, started again, and only
  // then do the task numbers start over.
  Query<IZQComponent>(m_manager)->UnInit();
  Query<IZQComponent>(m_manager)->Init();
  DownloaderInPlace::MakeAgain();

  // Its download has the old one's downloader and task id.
  const auto later = Make<Client>();
  const CZQStringW url = The<HttpServer>().Serve("/new", {.body = "bytes", .holdAt = 0});
  m_manager->Download(TRUE, url, Path("new").c_str(), nullptr, 0, 0, later, &m_id);
  // The old id must find nothing. If it still led to its downloader and task number, this call
  // would stop the new download, which now has both.
  EXPECT_HR(m_manager->Cancel(oldId), S_OK);
  The<HttpServer>().ReleaseHeld();
  EXPECT_TRUE(The<Loop>().RunUntil([&] { return !later->errors.empty(); }));
  EXPECT_THAT(later->errors, ElementsAre(Pair(m_id, 0)));
  EXPECT_EQ(ReadBytes(Path("new")), "bytes");
  // Puts the plug-in's own manager back in the place of the test's object.
  The<Core>().Offer(IID_IDownloadManager, The<Plugin>().Component(CLSID_CDownloadManager));
}

TEST_F(DownloadMgrTest, AFetchThatFailsLeavesNothingOnceTheClientHasQuit) {
  // The connection breaks halfway, after 10,000 of the 20,000 bytes, when part of the file may
  // already be on disk.
  const HttpResponse cut = {.body = std::string(20'000, 'x'), .cutAt = 10'000};
  EXPECT_THROW(Fetch(The<HttpServer>().Serve("/cut", cut), Path("file")), Failure);
  m_manager.Reset();
  Host::Current().Quit();
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
}

TEST_F(DownloadMgrTest, WritesNothingWhereNoProgramCouldOpenIt) {
  const CZQStringW url = The<HttpServer>().Serve("/file", {.body = "bytes"});
  // The target fits, but not the working file beside it.
  const std::wstring name(MAX_PATH - 3 - Path("").native().size(), L'n');
  for (const BOOL useHttp : {TRUE, FALSE}) {
    EXPECT_HR(Download(useHttp, url, name.c_str()), E_INVALIDARG);
  }
  The<Loop>().Advance(200);
  EXPECT_THAT(FilesUnder(Path()), IsEmpty());
  // The refusal is the return value alone. A callback as well would report the same download
  // twice.
  EXPECT_THAT(m_client->errors, IsEmpty());
}

TEST_F(DownloadMgrTest, RefusesATargetThatCannotBeWrittenBeforeAnyRequest) {
  constexpr DWORD kErrorDirectoryNotSupported = 336;
  const CZQStringW url = The<HttpServer>().Serve("/file", {.body = "bytes"});
  create_directories(Path("folder"));
  WriteBytes(Path("file"), "mine");
  const struct {
    LPCWSTR target;
    HRESULT refusal;
  } kCases[] = {
      {L"folder", HRESULT_FROM_WIN32(kErrorDirectoryNotSupported)},
      {L"none\\file", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
      {L"file\\inside", HRESULT_FROM_WIN32(ERROR_DIRECTORY)},
  };
  for (const BOOL useHttp : {TRUE, FALSE}) {
    for (const auto& [target, refusal] : kCases) {
      SCOPED_TRACE(testing::Message() << useHttp << " " << Util::Convert::Utf8FromWS(target));
      EXPECT_HR(Download(useHttp, url, target), refusal);
    }
  }
  The<Loop>().Advance(200);
  // The server saw no request, which shows that the target is checked before the network is used.
  EXPECT_THAT(The<HttpServer>().Requests(), IsEmpty());
  EXPECT_THAT(FilesUnder(Path()), ElementsAre(L"file"));
  // The existing file was the parent in the last case and must keep its content.
  EXPECT_EQ(ReadBytes(Path("file")), "mine");
  EXPECT_THAT(m_client->errors, IsEmpty());
}

// However its path is written, a target is the one file; a name that a plain path would read as
// another is refused before any request.
TEST_F(DownloadMgrTest, FetchesThroughEverySpellingOfItsTarget) {
  const CZQStringW url = The<HttpServer>().Serve("/file", {.body = "bytes"});
  const std::filesystem::path folder = Path("a folder with a long name");
  create_directories(folder);
  std::vector<std::wstring> spellings = OtherSpellingsOf(folder, L"got.bin");
  spellings.push_back(L"\\\\?\\" + (folder / "got.bin").native());
  // Runs on through both modes, because AwaitEnds counts every end that the client has seen.
  size_t ends = 0;
  for (const BOOL useHttp : {TRUE, FALSE}) {
    for (const std::wstring& spelling : spellings) {
      SCOPED_TRACE(testing::Message()
                   << useHttp << " " << Util::Convert::Utf8FromWS(spelling.c_str()));
      ASSERT_EQ(m_manager->Download(useHttp, url, spelling.c_str(), nullptr, 0, 0, m_client, &m_id),
                S_OK);
      ASSERT_TRUE(AwaitEnds(++ends));
      EXPECT_EQ(m_client->errors.at(m_id), 0u);
      EXPECT_THAT(FilesUnder(folder), ElementsAre(L"got.bin"));
      EXPECT_EQ(ReadBytes(folder / "got.bin"), "bytes");
      // Each spelling has to create the file anew. A file left by the previous round would hide a
      // failure.
      std::filesystem::remove(folder / "got.bin");
    }
    const size_t requests = The<HttpServer>().Requests().size();
    // After the prefix the final dot is part of the name, whereas a plain path would lose it and
    // mean got.bin. Writing under this name would leave a file that ordinary paths cannot reach.
    const std::wstring literal = L"\\\\?\\" + (folder / "got.bin.").native();
    EXPECT_HR(m_manager->Download(useHttp, url, literal.c_str(), nullptr, 0, 0, m_client, &m_id),
              HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    The<Loop>().Advance(200);
    EXPECT_EQ(The<HttpServer>().Requests().size(), requests);
  }
  EXPECT_THAT(FilesUnder(folder), IsEmpty());
}

TEST_F(DownloadMgrTest, WorksAsAPartOfAnOuterObject) {
  // The client plays the outer object of a COM aggregate, with the manager as its inner part.
  IUnknown* outer = m_client;
  CComPtr<IUnknown> inner;
  // COM lets an aggregated object be asked only for IUnknown when it is created. This inner
  // pointer is the one that owns the part.
  ASSERT_EQ(CreateFromLibrary(The<Plugin>().Library(), CLSID_CDownloadMgr, outer, IID_IUnknown,
                              inner.PutVoid()),
            S_OK);
  Query<IZQComponent>(inner)->Init();
  m_manager = Query<IDownloadMgr>(inner);
  // An aggregate has a single identity, so asking any of its interfaces for IUnknown must give the
  // outer object.
  EXPECT_EQ(Query<IUnknown>(m_manager), outer);

  Download(TRUE, The<HttpServer>().Serve("/file", {.body = "bytes"}), L"file");
  EXPECT_TRUE(AwaitEnds(1));
  EXPECT_EQ(ReadBytes(Path("file")), "bytes");
  // References through m_manager are counted by the outer object and do not keep the part alive.
  // The part goes with inner at the end of this scope, so m_manager has to be let go first.
  m_manager.Reset();
}

// The plug-in is not started, so that COM can let go of the DLL again.
class DownloadMgrRegistrationTest : public HostTest {
 protected:
  void OnLogIn() override { ASSERT_EQ(The<Plugin>().Load(), S_OK); }

  static HRESULT CallExport(const char* name) {
    return FindExport<HRESULT WINAPI()>(The<Plugin>().Library(), name)();
  }
};

TEST_F(DownloadMgrRegistrationTest, IsCreatedByProgIdOnlyWhileRegistered) {
  // Made in the multithreaded apartment, which is where a free-threaded class lives.
  const auto canCreate = [] {
    bool created = false;
    // A COM apartment belongs to a thread, so a thread of its own leaves the test's apartment
    // alone. The immediate join makes sure that the result is set before it is returned.
    std::jthread([&created] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      CLSID clsid;
      CComPtr<IDownloadMgr> manager;
      created = SUCCEEDED(CLSIDFromProgID(L"CDownloadMgr.CDownloadMgr", &clsid)) &&
                SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDownloadMgr,
                                           manager.PutVoid()));
      // The pointer has to be released while COM is still running on this thread, since its
      // destructor would come after CoUninitialize.
      manager.Reset();
      // A delay of 0 unloads the unused DLL at once, where the default for a multithreaded class
      // would keep it for a while.
      CoFreeUnusedLibrariesEx(0, 0);
      CoUninitialize();
    }).join();
    return created;
  };
  ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
  EXPECT_TRUE(canCreate());
  ASSERT_EQ(CallExport("DllUnregisterServer"), S_OK);
  // The lookup fails again, so unregistering has removed what registering wrote for this name.
  EXPECT_FALSE(canCreate());
}

TEST(DownloadInterfacesTest, MethodsSitAtTheHostsPositions) {
  // IUnknown fills slots 0 to 2, so slot 4 is the second place after it. A method added, removed
  // or moved ahead of a listed one shifts its number, and the host would then call the wrong
  // function without any error from the compiler.
  EXPECT_EQ(SlotOf(&IDownloadMgr::Cancel), 4u);
  EXPECT_EQ(SlotOf(&IXQDownloadSink::OnDownloadComplete), 6u);
  EXPECT_EQ(SlotOf(&IXQDownloadService::StopTask), 5u);
  EXPECT_EQ(SlotOf(&IZQPopupTipService::CloseTip), 10u);
  EXPECT_EQ(SlotOf(&IPXDownloadSdk::SetNotifyTarget), 18u);
  EXPECT_EQ(SlotOf(&IPXUploadSdk::StopCalcSha), 18u);
}

}  // namespace
