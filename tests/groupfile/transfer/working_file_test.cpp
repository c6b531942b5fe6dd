// What a download does on the user's disk: no file is lost, changed, or there before it is whole.
#include "devhost/services/groups.h"
#include "frame/hostsdk/handles.h"
#include "tests/groupfile/transfer/engine_test.h"

namespace {

class WorkingFileTest : public EngineTest {
 protected:
  // Until the last byte is written and the move waits for the logic thread.
  static void HoldTheMove(const tagFileTask& task) {
    // Held before the download gets anywhere, or the move could be over before the test looks.
    The<Loop>().HoldLogicThread(true);
    Reach(task, State::Downloading);
    // Reach returns as soon as the download is under way. The extra time lets the remaining bytes
    // arrive.
    The<Loop>().Advance(500);
  }

  // As a program that reads the working file does: it can be copied then, but not renamed.
  static UniqueHandle ReadWithoutLettingGo(const tagFileTask& task) {
    // Sharing for deletion is left out. Windows needs that right to rename an open file, so a
    // rename fails for as long as this handle lives, while reading and copying still work.
    return UniqueHandle(OrNull(CreateFileW(FS::ConvertToPureFile(task.m_strTempFile), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr)));
  }

  void BreakOff(const SharedFile& file) {
    // Queued before the download starts, so that it breaks off with half of the bytes in its
    // working file and leaves something to resume.
    The<Downloader>().mishaps.push_back({TransferResult::Interrupted, kSize / 2});
    ExpectEnd(Download(file), 109, 404);
  }
};

TEST_F(WorkingFileTest, FilesOfOneStemKeepApartFromEachOtherAndFromTheUsersOwn) {
  // Slow enough for all the downloads to overlap, so that they compete for working names at the
  // same time.
  The<Downloader>().rate = kSlow;
  WriteBytes(Target(L"b.tmp"), "mine");
  std::vector<SharedFile> files;
  // The first four share the stem "a", since Windows ignores case. "b.doc" would like the name of
  // the user's own b.tmp, and "c.tmp" is a target that itself looks like a working file.
  for (const LPCWSTR name : {L"a.doc", L"A.pdf", L"a", L"a.tmp", L"b.doc", L"c.tmp"}) {
    Download(files.emplace_back(Share(name)));
  }
  Finish();
  for (const SharedFile& file : files)
    EXPECT_TRUE(Arrived(file)) << testing::PrintToString(file.name);
  EXPECT_EQ(ReadBytes(Target(L"b.tmp")), "mine");
  // Six downloads and the user's b.tmp make seven files. An eighth would be a working file left
  // behind.
  EXPECT_EQ(Received().size(), files.size() + 1);
}

TEST_F(WorkingFileTest, TwoGroupsThatSaveUnderOneNameBothKeepTheirFile) {
  constexpr DWORD kOtherUin = kGroupUin + 1;
  constexpr DWORD kOtherCode = kGroupCode + 1;
  The<Groups>().groups[kOtherUin] = {kOtherCode};
  The<Downloader>().rate = kSlow;
  const auto other = Make<EngineOwner>(kOtherUin, kOtherCode);
  const SharedFile ours = Share(L"a.doc");
  const SharedFile theirs = Share(L"a.doc", {.groupUin = kOtherUin});

  RunPartWay(Download(ours));
  // Theirs is added while ours is part way, when a.doc is promised but not yet on the disk.
  const tagFileTask* late = other->engine.AddDownloadTaskSimple(kOtherUin, theirs.RemotePath(),
                                                                Target(L"a.doc").c_str(), kSize);
  Reach(*late, State::DownloadComplete);
  EXPECT_TRUE(Arrived(ours));
  EXPECT_TRUE(Arrived(theirs, L"a(1).doc"));
  // The task must carry the name under which the file landed, not the one that was asked for.
  EXPECT_EQ(late->m_strLocalPath, Target(L"a(1).doc").c_str());
}

TEST_F(WorkingFileTest, TheNextRunGoesOnInTheWorkingFileOfTheLast) {
  // Takes the working name that a.doc would like best, so the resumed file has to be found by its
  // record and not by guessing from the stem.
  WriteBytes(Target(L"a.tmp"), "mine");
  const SharedFile file = Share(L"a.doc");
  BreakOff(file);
  // The engine has to go before the host quits, as the host is checked for objects left behind.
  m_owner.Reset();
  Restart(kAlice);

  ExpectEnd(Download(file), 108);
  EXPECT_TRUE(Arrived(file));
  // Only the missing half was fetched after the restart. Beginning afresh would have moved all of
  // kSize.
  EXPECT_EQ(The<Downloader>().bytesMoved, kSize / 2);
  EXPECT_THAT(Received(), ElementsAre(L"a.doc", L"a.tmp"));
}

TEST_F(WorkingFileTest, AWorkingFileThatHasPassedToAnotherDownloadIsNotResumed) {
  const SharedFile first = Share(L"a.doc");
  const SharedFile second = Share(L"a.pdf");
  BreakOff(first);
  // With the half file gone its name is free, and the second download, which has the same stem,
  // can take it. The first one's record still names a.tmp, so resuming there would put two
  // downloads into one file.
  remove(Target(L"a.tmp"));
  The<Downloader>().rate = kSlow;
  RunPartWay(Download(second));
  Download(first);
  Finish();
  EXPECT_TRUE(Arrived(first));
  EXPECT_TRUE(Arrived(second));
}

TEST_F(WorkingFileTest, AFileMadeLaterUnderTheRecordedNameIsNotTheWorkingFile) {
  const auto matches = [](DWORD recorded, DWORD created, DWORD modified) {
    return MayBeFileCreatedAt({recorded, 0}, {{created, 0}, {modified, 0}, 1, 0});
  };
  // The creation time must equal the recorded one, with two exceptions. A recorded 0 means that no
  // time was known, so 20 passes. A creation time equal to the modification time, 30 and 30, is
  // not held against the file although 10 was recorded.
  EXPECT_TRUE(matches(10, 10, 30));
  EXPECT_FALSE(matches(10, 20, 30));
  EXPECT_TRUE(matches(0, 20, 30)) << "killed before the time was recorded";
  EXPECT_TRUE(matches(10, 30, 30)) << "a volume without creation times";
}

TEST_F(WorkingFileTest, AFileThatCannotBeRenamedIsCopiedBesideTheTargetFirst) {
  const SharedFile file = Share(L"a.doc");
  const tagFileTask& task = Download(file);
  HoldTheMove(task);
  {
    const UniqueHandle reader = ReadWithoutLettingGo(task);
    The<Loop>().HoldLogicThread(false);
    // Waited for inside the block, because the reader must stay open until the move is done.
    // Otherwise a plain rename could succeed and no copy would be made.
    Reach(task, State::DownloadComplete);
  }
  ExpectEnd(task, 108);
  EXPECT_TRUE(Arrived(file));
  EXPECT_FALSE(exists(Target(L"a(1).tmp")));
}

TEST_F(WorkingFileTest, AFailedMoveKeepsTheCompleteFileForTheNextAttempt) {
  const SharedFile file = Share(L"a.doc");
  // Together with the reader below this closes both ways: the rename fails because of the open
  // handle, and the copy because of the fault.
  The<Faults>().Fail("fs.copy");
  {
    const tagFileTask& task = Download(file);
    HoldTheMove(task);
    const UniqueHandle reader = ReadWithoutLettingGo(task);
    The<Loop>().HoldLogicThread(false);
    Finish();
    EXPECT_EQ(task.m_nTaskState, State::DownloadFailed);
    EXPECT_EQ(std::ranges::count(EventsOf(task), Event::TaskAbort), 2);
    EXPECT_THAT(TakeReports(0x80091A7).at(0).values, ElementsAre(6, 601, 5));
    // The bytes stay under the working name, and nothing appears under the name of the finished
    // file.
    EXPECT_THAT(Received(), ElementsAre(L"a.tmp"));
  }
  The<Faults>().Clear();
  ExpectEnd(Download(file), 108);
  EXPECT_TRUE(Arrived(file));
  // The total over both attempts is one file's size, so the second only moved the file and fetched
  // nothing.
  EXPECT_EQ(The<Downloader>().bytesMoved, kSize);
}

TEST_F(WorkingFileTest, NothingWritesToAFileThatWaitsForItsMove) {
  const SharedFile file = Share(L"a.doc");
  tagFileTask& task = Download(file);
  HoldTheMove(task);
  // The file is whole but still has its working name. Resuming must not take it for an unfinished
  // download and start a second transfer.
  Engine().PauseAllTasks();
  Engine().ResumeAllTasks();
  The<Loop>().HoldLogicThread(false);
  ExpectEnd(task, 108);
  EXPECT_EQ(The<Downloader>().started.size(), 1u);
  EXPECT_THAT(Received(), ElementsAre(L"a.doc"));
}

TEST_F(WorkingFileTest, ACancelDuringTheMoveLeavesTheDownloadCompleteWhereItLanded) {
  const SharedFile file = Share(L"a.doc");
  tagFileTask& task = Download(file);
  HoldTheMove(task);
  // The user's file appears after the last byte has come but before the move. The free name must
  // therefore be chosen at the move itself, which then lands on a(1).doc.
  WriteBytes(Target(L"a.doc"), "mine");
  // Both ways to cancel come too late, and the task still ends as complete.
  Engine().RemoveTask(&task);
  Engine().RemoveAllDownloadTasks();
  The<Loop>().HoldLogicThread(false);
  ExpectEnd(task, 108);

  EXPECT_EQ(ReadBytes(Target(L"a.doc")), "mine");
  EXPECT_TRUE(Arrived(file, L"a(1).doc"));
  const CZQStringW landed = L"OSRoot:\\" + CZQStringW(Target(L"a(1).doc").c_str());
  EXPECT_EQ(The<TaskEvents>().OfType(Event::TaskComplete).at(0).GetString("localPath"), landed);
  EXPECT_EQ(The<TaskEvents>().history.back().data.GetString("fileName"), L"a(1).doc");
}

TEST_F(WorkingFileTest, AMoveOutlivesItsTaskAndItsEngine) {
  const SharedFile removed = Share(L"a.doc");
  tagFileTask& task = Download(removed);
  HoldTheMove(task);
  Engine().RemoveTask(&task);
  The<Loop>().HoldLogicThread(false);
  ExpectEnd(task, 108);

  const SharedFile orphaned = Share(L"b.doc");
  // This time the whole engine goes while the move waits, so no task is left to watch. The test
  // runs the loop and looks at the disk.
  HoldTheMove(Download(orphaned));
  m_owner.Reset();
  The<Loop>().HoldLogicThread(false);
  The<Loop>().RunUntilIdle();
  EXPECT_TRUE(Arrived(removed));
  EXPECT_TRUE(Arrived(orphaned));
  EXPECT_THAT(The<ResumeRecords>().All(), IsEmpty());
}

TEST_F(WorkingFileTest, NoFileGoesWhereNoProgramCouldOpenIt) {
  // The characters left for a file name, with one kept for the closing null. A folder part of 40
  // gives 260 - 1 - 40 = 219.
  const size_t room = MAX_PATH - 1 - Target(L"").native().size();
  // The target just fits, but the working file beside it, "<name>.tmp", would not.
  const SharedFile fits = Share(std::wstring(room - 2, L'n') + L".b");
  ExpectEnd(Download(fits), 109, 406);

  // One character too many, 216 + 4 = 220 for a room of 219, so it is refused when added and no
  // task comes into being.
  const SharedFile tooLong = Share(std::wstring(room - 3, L'n') + L".doc");
  const CZQStringW target = L"OSRoot:\\" + CZQStringW(Target(tooLong.name).c_str());
  EXPECT_EQ(Engine().AddDownloadTaskSimple(kGroupUin, tooLong.RemotePath(), target, kSize),
            nullptr);
  The<Loop>().Advance(3 * EngineOwner::kTickMs);
  EXPECT_THAT(Received(), IsEmpty());
  EXPECT_THAT(The<ResumeRecords>().All(), IsEmpty());
}

TEST_F(WorkingFileTest, WithoutMessageLoopsTheFileIsMovedAtOnce) {
  // With no loop to post to, the move cannot wait for the logic thread and has to happen in place.
  The<Loop>().SetAvailable(false);
  const SharedFile file = Share(L"a.doc");
  ExpectEnd(Download(file), 108);
  EXPECT_TRUE(Arrived(file));
}

}  // namespace
