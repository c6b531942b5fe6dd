// The upload handler by itself, as those use it who listen to it.
#include "tests/groupfile/transfer/engine_test.h"

namespace {

// Every event goes through Note, so the names keep the order in which the handler spoke. The hook
// onNote runs last and still inside the handler's own callback, which lets a test call back into
// the handler at that moment.
struct Recorder : Listener<INetStorageEvent> {
  HRESULT Note(const char* name, IZQData* data) {
    names.emplace_back(name);
    last = data;
    if (onNote) onNote();
    return S_OK;
  }
  STDMETHODIMP OnScanProgress(int64_t, LPCWSTR, IZQData* data) override {
    return Note("hash", data);
  }
  STDMETHODIMP OnScanEnd(int64_t, LPCWSTR, IZQData* data) override { return Note("hashed", data); }
  STDMETHODIMP OnUploadProgress(int64_t, LPCWSTR, IZQData* data) override {
    return Note("send", data);
  }
  STDMETHODIMP OnUploadEnd(int64_t, LPCWSTR, IZQData* data) override { return Note("sent", data); }

  std::vector<std::string> names;
  Bag last;
  std::function<void()> onNote;
};

// A host that hashes the whole file inside the call, and then says that it did not start.
struct HasherThatFailsAfterCallingBack : Listener<IZQHashCalc> {
  STDMETHODIMP Start(LPCWSTR path, DWORD kinds, IZQHashCalcSink* sink, DWORD* cookie,
                     LPARAM context) override {
    // The real hasher's result is dropped. By the time E_FAIL is returned, its callbacks may
    // already have reached the sink.
    The<Hasher>().Start(path, kinds, sink, cookie, context);
    return E_FAIL;
  }
  // Passed on because the cookies came from the real hasher in Start.
  STDMETHODIMP Stop(DWORD cookie, BOOL silently) override {
    return The<Hasher>().Stop(cookie, silently);
  }
};

using UploadHandlerTest = EngineTest;

// The task is filled in by ScanFile itself. Running the loop until it is idle lets the hashing
// end, so callers see the result and not a task still at work.
UploadTaskPtr Scan(IUploadHandler* handler, const std::filesystem::path& file) {
  UploadTaskPtr task;
  handler->ScanFile(file.c_str(), task);
  The<Loop>().RunUntilIdle();
  return task;
}

TEST_F(UploadHandlerTest, AListenerHearsEachStepOnce) {
  const auto handler = CreateUploadHandler();
  const auto recorder = Make<Recorder>();
  handler->AddListener(recorder);
  // Added twice on purpose. If the handler kept both entries, each name in the list below would
  // stand there twice.
  handler->AddListener(recorder);
  const UploadTaskPtr task = Scan(handler, WriteBytes(Path(L"a"), "abc"));
  EXPECT_EQ(recorder->last.GetString("strMd5"), L"900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(recorder->last.GetInt64("n64ComponentPointer"), ComponentPointerOf(handler));

  const std::string sha = Hash(Hash::Sha1).Add("abc").Finish();
  // The test plays the server here: it fills in the host, the hash and a key that the store will
  // accept for these three bytes. The key is turned into hex text, since the task carries it as
  // text and the uploader receives bytes.
  task->m_strServerDns = kFileServerName;
  task->m_strFileHash = task->m_strSha;
  task->m_strCheckKey = Util::Encode::Encode16(The<FileStore>().AllowUpload(sha, 3, sha));
  EXPECT_HR(handler->UploadFile(task->m_strLocalPath), S_OK);
  The<Loop>().RunUntilIdle();
  EXPECT_THAT(recorder->names, ElementsAre("hash", "hashed", "send", "sent"));
  EXPECT_EQ(recorder->last.GetInt64("n64LocalId"), task->m_dwUploadLocalId);
  EXPECT_TRUE(The<FileStore>().Holds(sha));
  // The file has been sent by now, so asking for the same path again is refused and not sent a
  // second time.
  EXPECT_HR(handler->UploadFile(task->m_strLocalPath), E_FAIL);

  handler->RemoveListener(recorder);
  // Hashes the same file once more with nobody listening, so the count stays at the four names
  // from before.
  Scan(handler, Path(L"a"));
  EXPECT_EQ(recorder->names.size(), 4u);
}

TEST_F(UploadHandlerTest, TheHashServicesResultGoesBeforeAnEmptyFile) {
  const auto handler = CreateUploadHandler();
  // The file is empty in all three cases. Only a hash result of 0 lets that count, as 22002 with
  // detail 206. Any other result is passed on as the error code itself: 2 stays 2, and 5 stays 5,
  // each with its own detail.
  const struct {
    int result, errorCode, detail;
  } cases[] = {{0, 22002, 206}, {2, 2, 204}, {5, 5, 202}};
  for (const auto& [result, errorCode, detail] : cases) {
    The<Hasher>().mishaps.push_back({result});
    const UploadTaskPtr task = Scan(handler, NewFile(L"empty", 0));
    EXPECT_EQ(task->m_nTaskState, State::PreparationFailed);
    EXPECT_EQ(task->m_nErrorCode, errorCode);
    EXPECT_EQ(static_cast<int>(task->m_nErrorDetail), detail);
  }
}

// Also when the host writes the job's id only after it has called back.
TEST_F(UploadHandlerTest, WorkThatEndsInsideItsStartIsHeardAndGoesOn) {
  for (const bool idAfterCall : {false, true}) {
    // The list's type is spelled out because pointers to two different classes would not deduce to
    // one element type.
    for (Jobs* jobs : std::initializer_list<Jobs*>{&The<Hasher>(), &The<Uploader>()}) {
      jobs->withinCall = true;
      jobs->idAfterCall = idAfterCall;
    }
    const auto handler = CreateUploadHandler();
    const auto recorder = Make<Recorder>();
    handler->AddListener(recorder);
    UploadTaskPtr task;
    // Scan is not used here, as it would run the loop. The state and both events must be there as
    // soon as ScanFile returns.
    handler->ScanFile(WriteBytes(Path(L"a"), "abc").c_str(), task);
    EXPECT_EQ(task->m_nTaskState, State::Hashed) << idAfterCall;
    EXPECT_THAT(recorder->names, ElementsAre("hash", "hashed"));

    // Now a whole upload under the same two flags, so that sending as well as hashing can end
    // inside its start.
    ExpectEnd(Upload(), 13);
  }
}

// Also when the host writes the job's id only after it has called back.
TEST_F(UploadHandlerTest, HashingThatIsStoppedOrDidNotStartTellsNothingMore) {
  for (const bool idAfterCall : {false, true}) {
    The<Hasher>().withinCall = true;
    The<Hasher>().idAfterCall = idAfterCall;
    const auto handler = CreateUploadHandler();
    const auto recorder = Make<Recorder>();
    handler->AddListener(recorder);
    const auto file = WriteBytes(Path(L"a"), "abc");
    // The stop comes from inside the "hash" event, while the call that started the job has not
    // returned. With idAfterCall the job's id is not yet written at that point, so the handler
    // cannot rely on having it.
    recorder->onNote = [&] { handler->StopScanFile(file.c_str()); };
    UploadTaskPtr task;
    handler->ScanFile(file.c_str(), task);
    The<Loop>().RunUntilIdle();
    // A stop is silent: "hashed" never comes, and the task is left in the state it had when the
    // stop was made.
    EXPECT_EQ(task->m_nTaskState, State::Hashing) << idAfterCall;
    EXPECT_THAT(recorder->names, ElementsAre("hash")) << idAfterCall;

    const auto failing = Make<HasherThatFailsAfterCallingBack>();
    The<Core>().Offer(__uuidof(IZQHashCalc), failing);
    // Forgets the "hash" of the first half, so that what follows shows only what the failing host
    // causes.
    recorder->names.clear();
    handler->ScanFile(file.c_str(), task);
    The<Loop>().RunUntilIdle();
    // The failed start outweighs the callbacks that came inside it. The task fails with detail
    // 201, and the listener hears of neither the progress nor the end.
    EXPECT_EQ(task->m_nTaskState, State::PreparationFailed) << idAfterCall;
    EXPECT_EQ(static_cast<int>(task->m_nErrorDetail), 201);
    EXPECT_THAT(recorder->names, IsEmpty()) << idAfterCall;
    // Puts the real hasher back, or the second pass of the loop would begin with the failing one.
    The<Core>().Offer(__uuidof(IZQHashCalc), static_cast<IZQHashCalc*>(&The<Hasher>()));
  }
}

TEST_F(UploadHandlerTest, CallsThatComeAfterATasksEndChangeNothing) {
  const auto handler = CreateUploadHandler();
  UploadTaskPtr task;
  handler->ScanFile(NewFile(L"a").c_str(), task);
  // The loop has not run since the start, so the hashing's callbacks still lie ahead and meet a
  // task that is already over.
  task->m_nTaskState = State::Removed;
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(task->m_nTaskState, State::Removed);

  handler->UploadFile(task->m_strLocalPath);
  // Set anew, because UploadFile may have moved the state. The sending's callbacks must then leave
  // it alone.
  task->m_nTaskState = State::Removed;
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(task->m_nTaskState, State::Removed);

  handler->ScanFileEx(task);
  // The test gives up its own reference while the hashing is under way. No expectation follows: it
  // is enough that the late callbacks do no harm.
  task.reset();
  The<Loop>().RunUntilIdle();
}

TEST_F(UploadHandlerTest, TheUploaderGetsTheHostsInOrderAndTheKeyAsBytes) {
  const auto handler = CreateUploadHandler();
  const UploadTaskPtr task = Scan(handler, NewFile(L"a"));
  // With upload info the IP address is tried first, without it the name, and an empty address is
  // left out. In the keys, "4a4B" gives the bytes 4A 4B, which are "JK", in either letter case.
  // "4a4" has an odd length and gives nothing. In "4a4x4b" the pair "4x" gives 0, and so does the
  // good pair after it.
  const struct {
    bool hasInfo;
    LPCWSTR ip, key;
    std::vector<CZQStringW> hosts;
    std::string bytes;
  } cases[] = {{true, L"ip", L"4a4B", {L"ip", L"name"}, "JK"},
               {false, L"ip", L"4a4", {L"name", L"ip"}, ""},
               {true, L"", L"4a4x4b", {L"name"}, std::string("J\0\0", 3)}};
  for (const auto& [hasInfo, ip, key, hosts, bytes] : cases) {
    task->m_bHasUploadInfo = hasInfo;
    task->m_strUploadIp = ip;
    task->m_strServerDns = L"name";
    task->m_strCheckKey = key;
    handler->UploadFile(task->m_strLocalPath);
    // The newest request, since those of the earlier cases are still in the list.
    const Bag request = The<Uploader>().started.back();
    std::vector<CZQStringW> named;
    for (const Bag& host : request.GetArray("HostInfoArray").Bags()) {
      named.push_back(host.GetString("bufHost"));
    }
    EXPECT_EQ(named, hosts);
    EXPECT_EQ(request.GetBytes("bufFileKey"), bytes);
  }
}

}  // namespace
