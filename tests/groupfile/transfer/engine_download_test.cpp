// Downloads of single files: their requests, their failures, and pausing them.
#include "devhost/libs/bags.h"
#include "devhost/services/dialogs.h"
#include "tests/groupfile/transfer/engine_test.h"

namespace {

using EngineDownloadTest = EngineTest;

// Takes single downloads through the engine from request to end, with the server's replies and the
// downloader's behaviour set by each test. Download starts a task, or gives back the one already
// running for the file. Reach and RunPartWay stop it on its way, and ExpectEnd runs it to its end
// and compares state and detail. The tests then look at what is left on disk, in the resume
// records, in the reports and in the task events. A slow rate is set wherever a task has to be
// caught before its last byte.
TEST_F(EngineDownloadTest, AFileArrivesWholeAndLeavesNothingElse) {
  The<Downloader>().rate = kSlow;
  const SharedFile file = Share(L"報告.doc");
  tagFileTask& task = Download(file);
  RunPartWay(task);
  EXPECT_THAT(Received(), ElementsAre(L"報告.tmp"));
  EXPECT_NEAR(static_cast<double>(task.m_u64Speed), kSlow, kSlow / 10.0);
  EXPECT_EQ(&Download(file), &task);

  ExpectEnd(task, 108);
  EXPECT_TRUE(Arrived(file));
  EXPECT_THAT(Received(), ElementsAre(L"報告.doc"));
  EXPECT_THAT(The<ResumeRecords>().All(), IsEmpty());
  EXPECT_THAT(EventsOf(task),
              ElementsAre(Event::NewTask, Event::SecurityStateChange, Event::SecurityStateChange,
                          Event::StartProgress, Event::TaskComplete));
  EXPECT_EQ(The<Reports>().Count(0x8003D3C), 1u);
  EXPECT_EQ(The<Reports>().Count(0x8003ED4), 3u);
  EXPECT_EQ(The<Reports>().Count(0x800907E), 1u);
}

// Also when the host writes the transfer's id only after it has called back.
TEST_F(EngineDownloadTest, ADownloadThatEndsInsideItsStartArrives) {
  // The whole transfer now takes place before the start call returns, so the engine cannot count
  // on having the transfer's id when it is called back.
  The<Downloader>().withinCall = true;
  for (const bool idAfterCall : {false, true}) {
    The<Downloader>().idAfterCall = idAfterCall;
    const SharedFile file = Share(idAfterCall ? L"late.bin" : L"early.bin");
    ExpectEnd(Download(file), 108);
    EXPECT_TRUE(Arrived(file)) << idAfterCall;
  }
}

// The bus is read from the first known number in the path: /104/102ab gives 104 and keeps /102ab
// as the file id. Anything before it is dropped, as with x/104/ab. 105 is not known, so the bus
// falls back to 102 and the whole path stays as the id.
TEST_F(EngineDownloadTest, TheBusIsTheLeadingOne) {
  const struct {
    LPCWSTR path;
    DWORD bus;
    LPCWSTR fileId;
  } cases[] = {{L"/102/ab", 102, L"/ab"},
               {L"/104/102ab", 104, L"/102ab"},
               {L"x/104/ab", 104, L"/ab"},
               {L"/105/ab", 102, L"/105/ab"}};
  for (const auto& [path, bus, fileId] : cases) {
    Engine().AddDownloadTaskSimple(kGroupUin, path, Target(L"a").c_str(), 1);
    // Each download is brought to its end first, so the last request sent belongs to the current
    // case.
    Finish();
    const Bag request = The<Requests>().Sent("download_file_req").back();
    EXPECT_EQ(request.GetDWord("uint32_bus_id"), bus);
    EXPECT_EQ(request.GetString("str_file_id"), fileId);
  }
}

TEST_F(EngineDownloadTest, TheAddressFollowsTheReplyAndTheKindOfFile) {
  const struct {
    const char* kind;
    LPCWSTR ip;
    LPCWSTR url;
    bool thumbnail, preview;
  } cases[] = {
      {"plain", L"", L"https://files.example/vrx_handler/6b&size=1", false, false},
      {"thumbnail", L"10.0.0.1", L"https://10.0.0.1/vrx_handler/6b&size=1", true, false},
      {"bVideoThumbnail", L"10.0.0.1",
       L"http://10.0.0.1:443/vrx_video_pic/rkey=6b&filetype=17&size=1", false, true},
  };
  for (const auto& [kind, ip, url, thumbnail, preview] : cases) {
    ChangeReply("download_file", [ip = ip](const Bag& reply) {
      // The key is the single byte k, which is 0x6B and appears as 6b in each address. An empty ip
      // leaves the default host in place, while a given one replaces it.
      reply.Set("str_download_ip", ip).SetBytes("bytes_download_url", "k");
    });
    const tagFileTask& task =
        Download(Share(L"a.mp4"), Bag::Create().Set(kind, true).Set("strSize", L"&size=1"));
    Finish();
    EXPECT_EQ(task.m_strUrl, url);
    EXPECT_EQ(TakeReports(0x80091A7).at(0).texts.at(1), url);
    const Bag request = The<Requests>().Sent("download_file_req").back();
    EXPECT_EQ(request.GetBool("bool_thumbnail_req"), thumbnail);
    EXPECT_EQ(request.GetBool("bool_preview_req"), preview);
    // Only a thumbnail has a target type of its own. A video preview is marked in the request but
    // downloaded like a plain file.
    EXPECT_EQ(The<Downloader>().started.back().GetDWord("dwTargetType"), thumbnail ? 6u : 3u);
  }
}

TEST_F(EngineDownloadTest, AThumbnailOfUnknownSizeIsWrittenAmongTheTemporaryFiles) {
  The<Downloader>().rate = kSlow;
  SharedFile file = Share(L"a.png");
  // Makes the task start without knowing the size. It is learnt on the way, so StartProgress
  // already carries the real one.
  file.size = 0;
  const tagFileTask& task = Download(file, Bag::Create().Set("thumbnail", true));
  RunPartWay(task);
  // Bytes have arrived by now, but they are kept outside the receiving folder, and no resume
  // record is made for them.
  EXPECT_THAT(Received(), IsEmpty());
  EXPECT_THAT(The<ResumeRecords>().All(), IsEmpty());
  ExpectEnd(task, 108);
  EXPECT_TRUE(Arrived(file));
  EXPECT_EQ(The<TaskEvents>().OfType(Event::StartProgress).at(0).GetUInt64("fileSize"), kSize);
}

TEST_F(EngineDownloadTest, EachReturnCodeEndsTheTaskOnce) {
  const struct {
    std::optional<int> code;
    int state, detail;
    LPCWSTR text = nullptr;
  } cases[] = {{std::nullopt, 108, 0},
               {-311, 108, 0},
               {-144, 110, 314},
               {-1000, 105, 315, L"SharedFileDeleted"}};
  for (const auto& [code, state, detail, text] : cases) {
    ChangeReply("download_file", [code = code](const Bag& reply) {
      // Removes the code first, so that the case without one sends a reply in which it is really
      // missing. Such a reply counts as success.
      MembersOf(reply).erase("int32_ret_code");
      if (code) reply.Set("int32_ret_code", *code);
    });
    ExpectEnd(Download(Share(L"a.doc")), state, detail);
    EXPECT_EQ(TakeErrors(), Errors(text));
  }
  EmptyReply("download_file_req");
  ExpectEnd(Download(Share(L"a.doc")), 105, 304);
  // Stays in force for the rest of the test, so the offline case comes last.
  The<Account>().SetOnline(false);
  ExpectEnd(Download(Share(L"a.doc")), 105, 316);
  EXPECT_EQ(The<Reports>().Count(0x80026e6), 1u);
}

TEST_F(EngineDownloadTest, EachFailingStepEndsTheTaskOnceAndLeavesNoFile) {
  const struct {
    const char* fault;
    int state, detail;
    LPCWSTR text = nullptr;
  } cases[] = {
      {"net.wrap", 105, 301},         {"net.send", 105, 301, L"NewShare_Network_Error"},
      {"net.reply", 105, 302},        {"net.unwrap", 105, 303, L"NewShare_Error041"},
      {"download.start", 109, 406},   {"download.connect", 109, 402},
      {"download.receive", 109, 404},
  };
  const SharedFile file = Share(L"a.doc");
  for (const auto& [fault, state, detail, text] : cases) {
    SCOPED_TRACE(fault);
    // The fault strikes once and is then used up, so the same file can be asked for again in the
    // next round.
    The<Faults>().Fail(fault, 1);
    ExpectEnd(Download(file), state, detail);
    EXPECT_EQ(TakeErrors(), Errors(text));
    EXPECT_THAT(Received(), IsEmpty());
    EXPECT_THAT(The<ResumeRecords>().All(), IsEmpty());
  }
}

TEST_F(EngineDownloadTest, ABrokenDownloadIsResumedUnlessWhatItWroteIsSpoilt) {
  constexpr uint64_t kWritten = 1500;
  const struct {
    // Results 2, 3 and 10 leave the 1500 bytes usable and the next try goes on from there. After 6
    // and 9 it starts from 0.
    int result, detail;
    bool kept;
  } cases[] = {{2, 404, true}, {3, 405, true}, {6, 404, false}, {9, 404, false}, {10, 404, true}};
  for (const auto& [result, detail, kept] : cases) {
    SCOPED_TRACE(result);
    // Named after the result, so each case has its own file and cannot pick up another's partial
    // download.
    const SharedFile file = Share(CZQStringW::Format(L"%d.doc", result));
    The<Downloader>().mishaps.push_back({result, kWritten});
    ExpectEnd(Download(file), 109, detail);
    // A broken download must not show under its final name, even when its bytes are kept for
    // later.
    EXPECT_FALSE(exists(Target(file.name)));
    EXPECT_THAT(TakeReports(0x800907E).back().values, ElementsAre(4, detail, 5));

    const tagFileTask& again = Download(file);
    Reach(again, State::Downloading);
    EXPECT_EQ(again.m_u64TransferredSize, kept ? kWritten : 0);
    ExpectEnd(again, 108);
    EXPECT_TRUE(Arrived(file));
  }
  // One file for each case, so no temporary file is left beside those that arrived.
  EXPECT_EQ(Received().size(), std::size(cases));
}

TEST_F(EngineDownloadTest, APauseAtAnyStepHoldsAndNoByteIsFetchedTwice) {
  The<Downloader>().rate = kSlow;
  for (const State state : {State::DownloadQueued, State::DownloadRequested,
                            State::DownloadAddressReceived, State::Downloading}) {
    SCOPED_TRACE(static_cast<int>(state));
    The<Downloader>().bytesMoved = 0;
    const SharedFile file = Share(CZQStringW::Format(L"%d.doc", state));
    tagFileTask& task = Download(file);
    // Reaching the Downloading state does not mean that bytes have come, so this case runs on
    // until some have.
    state == State::Downloading ? RunPartWay(task) : Reach(task, state);
    Engine().PauseTask(&task);
    const uint64_t fetched = The<Downloader>().bytesMoved;
    The<Loop>().Advance(10'000);
    // A long wait while paused must move nothing, whichever step the task was stopped at.
    EXPECT_EQ(The<Downloader>().bytesMoved, fetched);

    Engine().ResumeTask(&task);
    // The second call must not start a second transfer. The total at the end would then be more
    // than kSize.
    Engine().ResumeTask(&task);
    EXPECT_EQ(task.m_u64TransferredSize, fetched);
    ExpectEnd(task, 108);
    EXPECT_TRUE(Arrived(file));
    EXPECT_EQ(The<Downloader>().bytesMoved, kSize);
  }
}

TEST_F(EngineDownloadTest, ARemovedDownloadStaysRemovedWhateverComesLate) {
  The<Downloader>().rate = kSlow;
  const SharedFile file = Share(L"a.doc");
  for (const State state : {State::DownloadQueued, State::DownloadRequested,
                            State::DownloadAddressReceived, State::Downloading}) {
    SCOPED_TRACE(static_cast<int>(state));
    tagFileTask& task = Download(file);
    Reach(task, state);
    Engine().RemoveTask(&task);
    ExpectEnd(task, 3);
    Engine().ForgetFinishedTask(task.m_dwTaskId);
    // Pausing or resuming a removed task must have no effect, so TaskAbort stays its last event.
    Engine().PauseTask(&task);
    Engine().ResumeTask(&task);
    EXPECT_EQ(EventsOf(task).back(), Event::TaskAbort);
  }
  // Still 0 although one of the tasks had reached Downloading: it was removed before its first
  // byte.
  EXPECT_EQ(The<Downloader>().bytesMoved, 0u);
  EXPECT_THAT(Received(), IsEmpty());
  EXPECT_THAT(Engine().GetFinishedTasks(), IsEmpty());
}

TEST_F(EngineDownloadTest, AFileCanBeAskedForAgainAtOnceAndRemovedByItsId) {
  The<Downloader>().rate = kSlow;
  const SharedFile file = Share(L"a.doc");
  // Leaves a refused task behind, which must not stand in the way of new tasks for the same file
  // nor be changed by them.
  The<Requests>().Refuse("download_file_req", -144);
  const tagFileTask& refused = Download(file);
  Reach(refused, State::DownloadRefused);

  // A file may be named by its full id or by the shorter one that the server uses. Removal has to
  // accept both.
  for (const CZQStringW& fileId : {file.id, file.FileId()}) {
    const tagFileTask& task = Download(file);
    RunPartWay(task);
    Engine().RemoveTaskByFileId(fileId);
    EXPECT_EQ(task.m_nTaskState, State::Removed);
  }
  Download(file);
  Finish();
  EXPECT_EQ(refused.m_nTaskState, State::DownloadRefused);
  EXPECT_EQ(The<TaskEvents>().OfType(Event::TaskAbort).size(), 3u);
  EXPECT_TRUE(Arrived(file));
  // Three tasks together moved no more than one file's worth, so each went on from the bytes that
  // the removed one before it had left.
  EXPECT_EQ(The<Downloader>().bytesMoved, kSize);
}

TEST_F(EngineDownloadTest, AFileJudgedDangerousIsAskedAboutFirst) {
  for (const bool refused : {true, false}) {
    The<Dialogs>().onBox = [refused](const Box&) {
      // Lets the loop run while the box is open. The waiting task must neither go on nor ask a
      // second time, hence two boxes for two tasks.
      The<Loop>().Advance(1000);
      // IDOK is the answer that gives the download up. 0 lets it go on to the end.
      return refused ? IDOK : 0;
    };
    tagFileTask& task = Download(Share(L"a.exe"));
    Reach(task, State::DownloadAddressReceived);
    // Set once the address is known but before the transfer starts, which is the point where the
    // engine looks at the verdict.
    task.m_nSecurityType = SecurityType::DangerousFile;
    task.m_nSecurityFlag = 1;
    ExpectEnd(task, refused ? 3 : 108);
    EXPECT_EQ(TakeReports(0x8002706).size(), refused ? 1u : 0u);
  }
  EXPECT_EQ(The<Dialogs>().boxes.size(), 2u);
}

}  // namespace
