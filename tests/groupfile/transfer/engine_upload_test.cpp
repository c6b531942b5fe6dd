// Uploads, from the local checks to the announcement.
#include <winioctl.h>

#include "devhost/services/feeds.h"
#include "devhost/services/group_share.h"
#include "devhost/services/pictures/thumbnails.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/handles.h"
#include "tests/groupfile/transfer/engine_test.h"

namespace {

class EngineUploadTest : public EngineTest {
 protected:
  // The file is found by the task's remote path and its bytes are looked up by SHA-1, so this
  // compares what the server keeps with the local file. With no file under that path it is false,
  // which covers a task that never got so far.
  static bool Stored(const tagFileTask& task) {
    const SharedFile* file = The<GroupSpace>().Find(kGroupUin, task.m_strRemotePath);
    return file && HaveSameBytes(The<FileStore>().PathOf(file->hashes.sha1),
                                 task.m_strLocalPath.GetString());
  }

  // Shares a.bin first, then continues that same file from the same local path as b.bin, so a test
  // can tell the new name from the shared one.
  tagFileTask& Forward() {
    const auto source = NewFile(L"a.bin");
    const SharedFile file = The<GroupSpace>().Share(source, {.busId = kUpgradedBus}).value();
    return *Engine().ContinueUploadTask(file.RemotePath(), source.c_str(), L"b.bin", {});
  }

  // Makes a large file at next to no cost on disk: marked sparse before its end is moved, it gets
  // no clusters for the gap. The other way round, NTFS would first allocate them. The handle
  // shares with nobody, so it must be closed before the engine opens the path.
  std::filesystem::path SparseFile(uint64_t size) {
    const auto path = NewFile(L"large.bin", 0);
    const UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD unused = 0;
    DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
    SetFilePointerEx(file.get(), {.QuadPart = static_cast<LONGLONG>(size)}, nullptr, FILE_BEGIN);
    SetEndOfFile(file.get());
    return path;
  }
};

TEST_F(EngineUploadTest, AFileIsStoredAndAnnouncedWithItsMessagesNumber) {
  The<TaskEvents>().onEvent = [](const TaskEvent& event) {
    // The engine reads the number back from the event's data, so the 77 set here is the one the
    // group sees. Without it, the number is the CRC-32 of the file's id, as the picture test below
    // expects.
    if (event.type == Event::NewTask) event.data.Set("dwRandom", DWORD{77});
  };
  const auto source = NewFile(L"отчёт.txt");
  const tagFileTask& task = Upload(source, {.entrance = 3});
  ExpectEnd(task, 13);

  EXPECT_TRUE(Stored(task));
  EXPECT_THAT(EventsOf(task), ElementsAre(Event::NewTask, Event::SecurityStateChange,
                                          Event::StartProgress, Event::TaskComplete));
  const SharedFile file = The<GroupSpace>().Files().at(0);
  EXPECT_EQ(file.name, L"отчёт.txt");
  EXPECT_EQ(file.folder, L"/");
  EXPECT_EQ(file.random, 77u);
  EXPECT_EQ(file.RemotePath(), task.m_strRemotePath);
  const Bag request = The<Requests>().Sent("upload_file_req").at(0);
  EXPECT_EQ(request.GetDWord("uint32_entrance"), 3u);
  EXPECT_EQ(request.GetString("str_local_path"), source.c_str());
  EXPECT_FALSE(request.Has("bool_is_rewrite"));
  for (const DWORD id : {0x80022BD, 0x8003D3B, 0x80091A6, 0x80022B6}) {
    EXPECT_EQ(The<Reports>().Count(id), 1u) << std::hex << id;
  }
  EXPECT_THAT(Engine().GetFinishedTasks(), ElementsAre(&task));
}

TEST_F(EngineUploadTest, AnUnfitFileIsRefusedWithItsReasonAndLeavesNoTask) {
  const auto running = NewFile(L"a.bin");
  // Nothing runs the loop after this, so the upload is still under way when the first case offers
  // the same path again. It is also the one task that is left at the end.
  Upload(running);
  const struct {
    std::filesystem::path path;
    DWORD detail;
    LPCWSTR text;
  } cases[] = {
      {running, 101, L"NewShare_Error035"},
      {Path(L"in"), 102, L"NewShare_Error036"},
      {Path(L"missing"), 103, L"NewShare_Error038"},
      {SparseFile(4 * kGiB), 104, L"NewShare_Error033"},
      {NewFile(L"empty", 0), 105, L"NewShare_Error034"},
  };
  for (const auto& [path, detail, text] : cases) {
    EXPECT_FALSE(Engine().AddUploadTasks(kGroupUin, {path.c_str()}, {}));
    EXPECT_EQ(TakeErrors(), Errors(text));
    EXPECT_THAT(TakeReports(0x800907D).at(0).values, ElementsAre(1, detail, 5));
  }
  EXPECT_EQ(Engine().GetAllTasks().size(), 1u);
  EXPECT_THAT(The<GroupShare>().abortedUploads, ElementsAre(AbortedUpload{kGroupUin, 4}));
}

TEST_F(EngineUploadTest, LargeFilesAreAcceptedAndSampledAbove100MiB) {
  // Both sides of each limit: at exactly 100 MiB the kinds are still 5, one byte more makes them
  // 13, and 4 GiB - 1 is accepted where the test above has 4 GiB refused.
  for (const auto& [size, kinds] :
       {std::pair(100 * kMiB, 5u), {100 * kMiB + 1, 13u}, {4 * kGiB - 1, 13u}}) {
    // Upload() has started the hasher by the time it returns, so the kinds can be read without
    // running the loop. Removing the task at once spares reading gigabytes, and must stop the
    // hasher too.
    Engine().RemoveTask(&Upload(SparseFile(size)));
    EXPECT_EQ(The<Hasher>().started.back().GetDWord("kinds"), kinds);
  }
  EXPECT_EQ(The<Hasher>().Running(), 0u);
}

TEST_F(EngineUploadTest, TenFilesAreTakenAtATimeAndAnnouncedTogether) {
  std::vector<CZQStringW> paths;
  // File 2 is empty and is refused without using up one of the ten places. The places go to files
  // 0, 1 and 3 to 10, so paths[10] is the tenth taken and paths[11] the first too many.
  for (int i = 0; i < 12; ++i) paths.emplace_back(NewFile(L"a.bin", i == 2 ? 0 : 10).c_str());
  EXPECT_TRUE(Engine().AddUploadTasks(kGroupUin, paths, {}));
  EXPECT_TRUE(Engine().IsUploading(paths[10]));
  EXPECT_FALSE(Engine().IsUploading(paths[11]));
  EXPECT_THAT(TakeErrors(), ElementsAre(Text(L"NewShare_Error034"), Text(L"WarnOverTasks")));
  Finish();
  const auto feeds = The<Requests>().Sent("feeds_info_req");
  ASSERT_EQ(feeds.size(), 1u);
  EXPECT_EQ(feeds[0].GetArray("rpt_feeds_info_list").Count(), 10u);
}

TEST_F(EngineUploadTest, EachRefusalEndsTheTaskOnce) {
  const struct {
    int code, state, detail;
  } cases[] = {{-140, 21, 305}, {-141, 20, 306}, {-142, 19, 307}, {-143, 18, 308}, {-119, 10, 309},
               {-402, 17, 310}, {-138, 22, 311}, {-139, 22, 312}, {-1, 8, 315}};
  for (const auto& [code, state, detail] : cases) {
    SCOPED_TRACE(code);
    The<Requests>().Refuse("upload_file_req", code);
    const tagFileTask& task = Upload();
    ExpectEnd(task, state, detail);
    EXPECT_EQ(task.m_nSvrRetCode, code);
    EXPECT_EQ(TakeReports(0x800705E).size(), code == -402 ? 1u : 0u);
    EXPECT_EQ(TakeReports(0x800486B).size(), code == -119 ? 1u : 0u);
  }
  EXPECT_THAT(The<Uploader>().started, IsEmpty());
  EXPECT_THAT(The<Requests>().Sent("feeds_info_req"), IsEmpty());
}

TEST_F(EngineUploadTest, EachFailingStepEndsTheTaskOnceAndARetryMakesGood) {
  const struct {
    const char* fault;
    int state, detail;
    LPCWSTR text = nullptr;
  } cases[] = {
      {"hash.start", 6, 201},
      {"hash.open", 6, 203},
      {"hash.read", 6, 204},
      {"net.wrap", 8, 301},
      {"net.send", 8, 301},
      {"net.reply", 8, 302},
      {"net.unwrap", 8, 303, L"NewShare_Error043"},
      {"upload.start", 15, 406},
      {"upload.connect", 15, 402},
  };
  for (const auto& [fault, state, detail, text] : cases) {
    // A forwarded file goes through the same steps as a new one, hashing and the uploader
    // included, so every fault is tried on both. Only the report on a missing reply, detail 302,
    // is left to new uploads.
    for (const bool forwarded : {false, true}) {
      SCOPED_TRACE(testing::Message() << fault << (forwarded ? ", forwarded" : ""));
      The<Faults>().Fail(fault, 1);
      tagFileTask& task = forwarded ? Forward() : Upload();
      ExpectEnd(task, state, detail);
      EXPECT_EQ(TakeErrors(), Errors(text));
      EXPECT_EQ(TakeReports(0x80026e6).size(), detail == 302 && !forwarded ? 1u : 0u);

      // With the history emptied, the next check sees just what the retry raises: TaskResume on
      // the same task, before the loop runs, and no second NewTask.
      The<TaskEvents>().history.clear();
      Engine().RetryUploadTask(&task);
      EXPECT_THAT(EventsOf(task), ElementsAre(Event::TaskResume));
      EXPECT_FALSE(Engine().IsTaskFinished(&task));
      ExpectEnd(task, 13);
      EXPECT_TRUE(Stored(task));
    }
  }
}

TEST_F(EngineUploadTest, AnUnusableReplyEndsTheTask) {
  EmptyReply("upload_file_req");
  ExpectEnd(Upload(), 8, 304);
  ChangeReply("upload_file", [](const Bag& reply) { reply.Set("str_server_dns", L""); });
  ExpectEnd(Upload(), 8, 313);
  EmptyReply("resend_file_req");
  ExpectEnd(Forward(), 8, 304);
  The<Requests>().Refuse("resend_file_req", -403);
  ExpectEnd(Forward(), 8, 315);

  The<Account>().SetOnline(false);
  ExpectEnd(Upload(), 8, 316);
  // The account is still offline, yet the detail is 301 and no longer 316: the missing service is
  // noticed before the status counts.
  The<Core>().Withdraw(IID_IZQNetSend);
  ExpectEnd(Upload(), 8, 301);
  EXPECT_EQ(TakeErrors(), Errors(L"NewShare_Error032"));
}

TEST_F(EngineUploadTest, ARefusalOfAFileJudgedDangerousSaysSo) {
  The<Requests>().Refuse("upload_file_req", -403);
  tagFileTask& task = Upload();
  // The reply first clears the verdict, so only a listener can leave one standing.
  The<TaskEvents>().onEvent = [&task](const TaskEvent& event) {
    if (event.type != Event::SecurityStateChange) return;
    // In the upgrade tests -403 opens the question about space. A verdict standing when the
    // refusal is judged turns it into end 9 with its own wording instead.
    task.m_nSecurityType = SecurityType::SensitiveWords;
    task.m_nSecurityFlag = 1;
  };
  ExpectEnd(task, 9);
  EXPECT_EQ(TakeErrors(), Errors(L"NewShare_IM_Center_Check_Sensitive_Words"));
  EXPECT_EQ(The<Reports>().Count(0x8002700), 1u);
}

TEST_F(EngineUploadTest, AnEarlierAttemptsReplyDoesNotReachARetry) {
  The<Requests>().Refuse("upload_file_req", -119);
  The<Requests>().Delay("upload_file_req", 1000);
  tagFileTask& task = Upload();
  Reach(task, State::UploadRequested);
  Engine().RemoveTask(&task);
  ExpectEnd(task, 3);

  The<TaskEvents>().history.clear();
  // Slow hashing keeps the retry busy past the 1000 ms after which the first request is refused. A
  // refusal that got through would end the task in state 10.
  The<Hasher>().rate = kSlow;
  Engine().RetryUploadTask(&task);
  ExpectEnd(task, 13);
}

TEST_F(EngineUploadTest, AnEarlierAttemptsLateAnswerDoesNotEndARetryThatWaitsForItsOwn) {
  const struct {
    const char* name;
    std::function<void()> answerLate;
    // Chosen so that the old answer comes while the retry waits for its own. A refusal due 3000 ms
    // after the first request precedes an answer delayed by 5000 ms. A time-out comes later, so
    // that retry starts 10 s on, and the time-out has to fall within the 10 s that its answer
    // takes.
    uint64_t waitBeforeRetryMs, retryAnswerMs;
  } cases[] = {
      {"refusal",
       [] {
         The<Requests>().Refuse("upload_file_req", -119);
         The<Requests>().Delay("upload_file_req", 3000);
       },
       0, 5000},
      {"time-out", [] { The<Requests>().TimeOut("upload_file_req"); }, 10'000, 10'000},
  };
  for (const auto& [name, answerLate, waitBeforeRetryMs, retryAnswerMs] : cases) {
    SCOPED_TRACE(name);
    answerLate();
    tagFileTask& task = Upload();
    Reach(task, State::UploadRequested);
    Engine().RemoveTask(&task);
    ExpectEnd(task, 3);
    The<Loop>().Advance(waitBeforeRetryMs);

    The<TaskEvents>().history.clear();
    The<Requests>().Delay("upload_file_req", retryAnswerMs);
    Engine().RetryUploadTask(&task);
    Reach(task, State::UploadRequested);
    ExpectEnd(task, 13);
    EXPECT_TRUE(Stored(task));
  }
  EXPECT_EQ(The<Requests>().Sent("upload_file_req").size(), 4u);
}

TEST_F(EngineUploadTest, TheUploadersFailureIsToldByItsCause) {
  const struct {
    int result, connectError, serverCode;
    int detail, errorCode;
  } cases[] = {{1, 12029, 30103, 402, 12029},
               {3, 0, 30103, 405, 30103},
               {5, 0, 9000000, 403, 5},
               {7, 0, 0, 403, 7}};
  // A connection error goes first: 12029 hides the server's 30103. Without one, result 3 gives the
  // server's code, while results 5 and 7 stand as the error code themselves, 5 even beside a
  // server code of 9000000.
  for (const auto& [result, connectError, serverCode, detail, errorCode] : cases) {
    The<Uploader>().mishaps.push_back(
        {{result,
          Bag::Create().Set("nConnectErrCode", connectError).Set("re_nResult", serverCode)}});
    const tagFileTask& task = Upload();
    ExpectEnd(task, 15, detail);
    EXPECT_EQ(task.m_nErrorCode, errorCode);
    EXPECT_EQ(task.m_strClientWording, result == 7 ? Text(L"NewShare_Error038") : CZQStringW());
  }
}

TEST_F(EngineUploadTest, APausedUploadSendsNothingAndGoesOnWhereItWas) {
  The<Uploader>().rate = kSlow;
  for (const State state : {State::Hashing, State::UploadAddressReceived, State::Uploading}) {
    SCOPED_TRACE(static_cast<int>(state));
    The<Uploader>().bytesMoved = 0;
    tagFileTask& task = Upload();
    // In Uploading a task may not have moved a byte yet, and a pause there would not show that it
    // goes on from the middle, so this state is run part of the way.
    state == State::Uploading ? RunPartWay(task) : Reach(task, state);
    Engine().PauseTask(&task);
    const uint64_t sent = The<Uploader>().bytesMoved;
    Engine().RetryUploadTask(&task);  // Refused; it must not disturb the task.
    EXPECT_THAT(TakeReports(0x800907D).at(0).values, ElementsAre(1, 101, 5));
    The<Loop>().Advance(10'000);
    EXPECT_EQ(The<Uploader>().bytesMoved, sent);

    Engine().ResumeTask(&task);
    // A second resume must not start a second transfer. bytesMoved equals kSize below only if
    // nothing is sent twice, the part before the pause included.
    Engine().ResumeTask(&task);
    ExpectEnd(task, 13);
    EXPECT_TRUE(Stored(task));
    EXPECT_EQ(The<Uploader>().bytesMoved, kSize);
  }
}

TEST_F(EngineUploadTest, AResumeThatCannotStartFailsTheTask) {
  The<Uploader>().rate = kSlow;
  tagFileTask& task = Upload();
  RunPartWay(task);
  Engine().PauseTask(&task);
  The<Faults>().Fail("upload.start");
  Engine().ResumeTask(&task);
  ExpectEnd(task, 15, 406);
}

TEST_F(EngineUploadTest, ARemovedUploadStaysRemovedWhateverComesLate) {
  The<Uploader>().rate = kSlow;
  for (const State state : {State::Hashing, State::Hashed, State::UploadRequested,
                            State::UploadAddressReceived, State::Uploading}) {
    SCOPED_TRACE(static_cast<int>(state));
    tagFileTask& task = Upload();
    Reach(task, state);
    Engine().RemoveTask(&task);
    ExpectEnd(task, 3);
  }

  The<Requests>().TimeOut("upload_file_req");
  tagFileTask& task = Upload();
  Reach(task, State::UploadRequested);
  // One millisecond before the request times out the task is removed, so the time-out comes due on
  // a task that has already ended and must not change that.
  The<Loop>().Advance(Requests::kTimeOutMs - 1);
  Engine().RemoveTask(&task);
  ExpectEnd(task, 3);
  EXPECT_THAT(The<GroupSpace>().Files(), IsEmpty());
}

TEST_F(EngineUploadTest, TheEnginesEndStopsItsTransfers) {
  The<Uploader>().rate = The<Downloader>().rate = kSlow;
  Download(Share(L"a.doc"));
  RunPartWay(Upload());
  // Left unrun, this one is still with the hasher, while the upload before it is with the uploader
  // and the download with the downloader. Each has something to stop when the engine goes.
  Upload();
  m_owner.Reset();
  EXPECT_EQ(The<Hasher>().Running() + The<Uploader>().Running() + The<Downloader>().Running(), 0u);
}

TEST_F(EngineUploadTest, AnEditedFileReplacesItsOriginal) {
  const Bag extra = Bag::Create()
                        .Set("bOnlineEdit", true)
                        .Set("old_filename", L"plan.doc")
                        .Set("bool_is_rewrite", true)
                        .Set("str_old_file_id", L"/old")
                        .Set("bytes_old_file_md5", L"abcd");
  ExpectEnd(Upload(NewFile(L"copy.doc"), {.parentFolderId = L"/plans", .extraData = extra}), 13);

  const Bag request = The<Requests>().Sent("upload_file_req").at(0);
  EXPECT_EQ(request.GetString("str_file_name"), L"plan.doc");
  EXPECT_EQ(request.GetString("str_parent_folder_id"), L"/plans");
  // The digest arrives as hex text: "abcd" becomes the two bytes AB CD, and 14 zeros fill it up to
  // the 16 bytes of an MD5.
  EXPECT_EQ(request.GetBytes("bytes_old_file_md5"), "\xAB\xCD" + std::string(14, '\0'));
  // The engine writes this into the caller's own bag, for extra shares its contents with the copy
  // that was passed in.
  EXPECT_EQ(extra.GetString("delete_file_id"), L"/old");
  const Bag feed =
      The<Requests>().Sent("feeds_info_req").at(0).GetArray("rpt_feeds_info_list").BagAt(0);
  EXPECT_EQ(feed.GetDWord("uint32_feed_flag"), 2u);
}

TEST_F(EngineUploadTest, AnAnnouncementDescribesAPictureAndLeavesOutQuietFiles) {
  // The length is given because the text holds zeros. After the signature, the chunk length and
  // IHDR come two big-endian numbers: 0 0 1 0 is a width of 256, 0 0 0 x20 a height of 32. These
  // 24 bytes are all that the announcement's size needs.
  const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\1\0\0\0\0\x20", 24);
  Upload(WriteBytes(Path(L"a.png"), png));
  const tagFileTask& quiet = Upload(NewFile(L"b.bin"), {.noFeed = true});
  Finish();
  EXPECT_TRUE(Stored(quiet));
  EXPECT_EQ(The<TaskEvents>().OfType(Event::NewTask).at(1).GetInt("nRemindType"), 1);

  const auto feeds = The<Requests>().Sent("feeds_info_req").at(0).GetArray("rpt_feeds_info_list");
  ASSERT_EQ(feeds.Count(), 1u);
  const Bag feed = feeds.BagAt(0);
  EXPECT_EQ(feed.GetBytes("bytes_ext"), "{\"height\":32,\"width\":256}\n");
  EXPECT_EQ(feed.GetDWord("uint32_msg_random"),
            Util::Encode::Crc32(0, Utf16Bytes(feed.GetString("str_file_id"))));

  The<Feeds>().takesOver = true;
  const tagFileTask& task = Upload();
  Finish();
  EXPECT_THAT(The<Feeds>().offered.back().GetArray("arrFiles").Strings(),
              ElementsAre(task.m_strLocalPath));
  EXPECT_EQ(The<Requests>().Sent("feeds_info_req").size(), 1u);
}

TEST_F(EngineUploadTest, OnlyPicturesAndVideosGetAThumbnailAhead) {
  // Upper case in the ending makes no difference, and "jp", the mere beginning of a picture's
  // ending, does not count as one.
  for (const auto& [name, made] : {std::pair(L"a.JPG", true), {L"b.mp4", true}, {L"c.jp", false}}) {
    const tagFileTask& task = Upload(NewFile(name));
    Finish();
    ThumbnailState state = ThumbnailState::None;
    CZQBSTR path;
    The<Thumbnails>().GetThumbnail(ThumbnailKind::GroupFile, task.m_strLocalPath, L"", nullptr,
                                   nullptr, &state, path.Put(), 0);
    EXPECT_EQ(state == ThumbnailState::Ready, made);
  }
}

// The fixture would find the server's key in the log.
TEST_F(EngineUploadTest, AForwardedFileIsResentAndNotUploadedAnew) {
  const tagFileTask& task = Forward();
  ExpectEnd(task, 13);
  EXPECT_THAT(The<Requests>().Sent("upload_file_req"), IsEmpty());
  const Bag request = The<Requests>().Sent("resend_file_req").at(0);
  // The request names bus 102, where the source lies, while the file's new path begins with 104,
  // ahead of the same id.
  EXPECT_EQ(request.GetDWord("uint32_bus_id"), 102u);
  EXPECT_EQ(L"/104" + request.GetString("str_file_id"), task.m_strRemotePath);
  EXPECT_TRUE(task.m_bFlashTransfer);
  EXPECT_EQ(task.m_strFileName, L"b.bin");
}

}  // namespace
