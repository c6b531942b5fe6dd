// A group's handler, through the DLL: where downloads go, and what the user is asked.
#include <fstream>

#include "devhost/app/transfers.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/account.h"
#include "devhost/services/chats.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/reports.h"
#include "devhost/services/requests.h"
#include "devhost/services/transfer/transfers.h"
#include "host/group_share.h"
#include "host/task_event.h"
#include "tests/support/host_test.h"

namespace {

// Orders go in the way the client sends them, through the plugin's interfaces, and the tests judge
// by what is left in the folder "in", which boxes came up and which task events were raised.
class HandlerTest : public PluginTest {
 protected:
  void OnLogIn() override {
    PluginTest::OnLogIn();
    The<FileSystem>().SetRoot(kReceivedFilesRoot, Path(L"in"));
    The<Chats>().Open();
  }

  // Each call writes over the same local file, "shared"; the group keeps what it was given, so
  // files shared earlier keep their own bytes. The test on continued uploads also counts on that
  // local file being there.
  SharedFile Share(const CZQStringW& name, std::string_view bytes = "new") {
    return The<GroupSpace>().Share(WriteBytes(Path(L"shared"), bytes), {.name = name}).value();
  }
  void SaveAs(const SharedFile& file, LPCWSTR name) {
    The<Dialogs>().ChooseFiles({Path(L"in") / name});
    RequestDownload(file, false);
  }
  static void DownloadBatch(const std::vector<SharedFile>& files) {
    const Array entries = Array::Create();
    for (const SharedFile& file : files) {
      entries.Append(Bag::Create()
                         .Set("remotePath", file.RemotePath())
                         .Set("fileName", file.name)
                         .Set("fileSize", file.size));
    }
    The<Core>().Notify(&IGroupShareExt::DownloadMultiFiles, kGroupUin,
                       Bag::Create().Set("fileArray", entries).Set("saveToDefault", true));
  }

  static Bag FirstTask() { return The<TaskEvents>().OfType(GroupShareEventType::NewTask).at(0); }
  // Asks for one of the task lists: the handler fills the bag that is passed along, and the count
  // is read from it.
  template <class List>
  static UINT CountOf(List list) {
    const Bag result = Bag::Create();
    The<Core>().Notify(list, kGroupUin, result);
    return result.GetArray("taskArray").Count();
  }

  // Ten seconds are enough even at a download rate of 1, where the three bytes of "new" are still
  // unfinished after 1.5 s. Tests that need a running task at that rate advance by 1500 instead.
  static void Settle() { The<Loop>().Advance(10'000); }
  std::vector<CZQStringW> Received() const { return FilesUnder(Path(L"in")); }
  static std::vector<CZQStringW> BoxTexts() {
    std::vector<CZQStringW> texts;
    for (const Box& box : The<Dialogs>().boxes) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(HandlerTest, ATakenOrPendingNameIsNumberedAndASendersPathIsCut) {
  WriteBytes(Path(L"in/a.txt"), "mine");
  // The first name is cut to a.txt, which is taken, so it becomes a (1).txt. That download is only
  // pending when the batch arrives, yet its name counts too: the second, trimmed of its spaces,
  // gets a (2).txt. Nothing of ".." can serve as a name, hence tempFile.
  RequestDownload(Share(L"..\\a.txt", "first"));
  DownloadBatch({Share(L" a.txt ", "second"), Share(L"..")});
  Settle();

  EXPECT_THAT(Received(), ElementsAre(L"a (1).txt", L"a (2).txt", L"a.txt", L"tempFile"));
  EXPECT_EQ(ReadBytes(Path(L"in/a.txt")) + ReadBytes(Path(L"in/a (2).txt")), "minesecond");
}

TEST_F(HandlerTest, WhenEveryNumberIsTakenNothingIsOverwritten) {
  WriteBytes(Path(L"in/a.txt"), "mine");
  // The numbers end at 99, so a.txt has no name left and the download has to give up with a
  // message.
  for (int n = 1; n <= 99; ++n) {
    WriteBytes(Path(L"in/a (" + std::to_wstring(n) + L").txt"), "mine");
  }
  DownloadBatch({Share(L"a.txt")});
  Settle();

  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"NewShare_Error042")));
  for (const CZQStringW& name : Received()) EXPECT_EQ(ReadBytes(Path(L"in") / name.View()), "mine");
}

TEST_F(HandlerTest, LongNamesThatAreCutAlikeStayApart) {
  // The two names differ only in character 241. Cutting them to a usable length loses that digit,
  // so they clash though neither file exists yet, while the ending .txt has to survive the cut.
  const std::wstring stem(240, L'n');
  DownloadBatch({Share(stem + L"1.txt", "first"), Share(stem + L"2.txt", "second")});
  Settle();

  std::vector<std::string> contents;
  for (const CZQStringW& name : Received()) {
    EXPECT_TRUE(name.View().ends_with(L".txt"));
    contents.push_back(ReadBytes(Path(L"in") / name.View()));
  }
  EXPECT_THAT(contents, testing::UnorderedElementsAre("first", "second"));
}

TEST_F(HandlerTest, AFileIsReplacedOnlyWithConsentAndOnlyByADownloadThatStarts) {
  const auto mine = WriteBytes(Path(L"in/mine.txt"), "mine");
  const SharedFile file = Share(L"a.txt");
  // No answer has been set yet, so the question is not answered with OK, and the file stays.
  SaveAs(file, L"mine.txt");
  Settle();
  EXPECT_THAT(BoxTexts(), ElementsAre(L"mine.txt already exists. Do you want to replace it?"));

  The<Dialogs>().AnswerBoxes(IDOK);
  RequestDownload(file);
  SaveAs(file, L"mine.txt");  // It is downloading already.
  Settle();
  EXPECT_EQ(ReadBytes(mine), "mine");

  {
    // While this stream holds the file open it cannot be replaced, so the new one lands beside it
    // as mine(1).txt. The stream closes at the end of the block, and the same request then
    // succeeds.
    const std::ifstream inUse(mine);
    SaveAs(file, L"mine.txt");
    Settle();
  }
  EXPECT_EQ(ReadBytes(mine) + ReadBytes(Path(L"in/mine(1).txt")), "minenew");

  SaveAs(file, L"mine.txt");
  Settle();
  EXPECT_EQ(ReadBytes(mine), "new");
}

TEST_F(HandlerTest, AFileThatTheUserLetsReplaceStaysUntilTheNewOneIsWhole) {
  const auto mine = WriteBytes(Path(L"in/mine.txt"), "mine");
  const SharedFile file = Share(L"a.txt");
  The<Dialogs>().AnswerBoxes(IDOK);
  // The write fails once, after the user has agreed to the replacement: consent alone must not
  // remove the old file. The second try shows that the failure leaves nothing in the way.
  The<Faults>().Fail("download.write", 1);
  SaveAs(file, L"mine.txt");
  Settle();
  EXPECT_EQ(The<TaskEvents>().OfType(GroupShareEventType::TaskAbort).size(), 1u);
  EXPECT_EQ(ReadBytes(mine), "mine");

  SaveAs(file, L"mine.txt");
  Settle();
  EXPECT_EQ(ReadBytes(mine), "new");
  EXPECT_THAT(Received(), ElementsAre(L"mine.txt"));
}

// Saved as a file of the user's, a folder takes its place; so only one that will download may.
TEST_F(HandlerTest, SavingAFolderThatDownloadsAlreadyOverAFileKeepsThatFile) {
  The<Downloader>().rate = 1;
  The<GroupSpace>().Share(WriteBytes(Path(L"a"), "new"), {.folder = L"/docs"});
  const auto mine = WriteBytes(Path(L"in/mine"), "mine");
  const auto saveFolderOverMine = [&] {
    The<Dialogs>().ChooseFiles({mine});
    Util::GroupShare::NewDownloadFile(kGroupUin, L"/docs", L"docs", 0, FALSE, TRUE, nullptr);
    The<Loop>().Advance(1500);
  };

  RequestFolderDownload(L"/docs", L"docs");
  saveFolderOverMine();
  EXPECT_THAT(BoxTexts(), IsEmpty());
  EXPECT_EQ(ReadBytes(mine), "mine");

  The<Core>().Notify(&IGroupShareExt::RemoveTask, kGroupUin, FirstTask());
  Settle();
  // It starts to download while the user is asked.
  The<Dialogs>().onBox = [](const Box&) {
    // The check made before the question found no such download, so it has to be made again after
    // the OK; otherwise this answer would cost the user the file.
    RequestFolderDownload(L"/docs", L"docs");
    The<Loop>().Advance(1500);
    return IDOK;
  };
  saveFolderOverMine();
  EXPECT_THAT(BoxTexts(), ElementsAre(L"mine already exists. Do you want to replace it?"));
  EXPECT_EQ(ReadBytes(mine), "mine");
}

TEST_F(HandlerTest, AFileThatAFolderMayReplaceStaysUntilTheFolderIsMade) {
  The<GroupSpace>().Share(WriteBytes(Path(L"a"), "new"), {.folder = L"/docs"});
  const auto mine = WriteBytes(Path(L"in/mine"), "mine");
  The<Dialogs>().AnswerBoxes(IDOK);
  const auto saveFolderOverMine = [&] {
    The<Dialogs>().ChooseFiles({mine});
    Util::GroupShare::NewDownloadFile(kGroupUin, L"/docs", L"docs", 0, FALSE, TRUE, nullptr);
    Settle();
  };

  The<Requests>().Refuse("file_list_info_req", -15);
  saveFolderOverMine();
  EXPECT_EQ(ReadBytes(mine), "mine");
  // Each step of putting the folder in the file's place fails once. The file must then be there
  // under its own name, with no leftover beside it. With the refused list before, that makes the
  // four aborts counted below.
  for (const char* fault : {"fs.delete", "fs.mkdir", "fs.rename"}) {
    The<Faults>().Fail(fault, 1);
    saveFolderOverMine();
    EXPECT_EQ(ReadBytes(mine), "mine") << fault;
    EXPECT_THAT(FilesUnder(Path(L"in")), ElementsAre(L"mine")) << fault;
  }
  EXPECT_EQ(The<TaskEvents>().OfType(GroupShareEventType::TaskAbort).size(), 4u);

  saveFolderOverMine();
  EXPECT_EQ(ReadBytes(mine / L"a"), "new");
}

TEST_F(HandlerTest, AChatThatClosesUnderTheQuestionCostsNoFile) {
  const auto mine = WriteBytes(Path(L"in/mine.txt"), "mine");
  The<Dialogs>().onBox = [](const Box&) {
    // The chat goes while its handler still waits for this answer, so the OK comes back to a
    // handler that must no longer act on it.
    The<Chats>().Close();
    return IDOK;
  };
  SaveAs(Share(L"a.txt"), L"mine.txt");
  Settle();
  EXPECT_EQ(ReadBytes(mine), "mine");
}

TEST_F(HandlerTest, ABatchStopsAtTheFirstFileThatDoesNotFit) {
  The<FileSystem>().SetFreeSpace(5);
  // With 5 bytes free, the 3 of the first file fit and the 9 of the second do not. The third has
  // only 3, but the batch has stopped, so there is a single message.
  DownloadBatch({Share(L"1"), Share(L"2", "too large"), Share(L"3")});
  Settle();
  EXPECT_THAT(Received(), ElementsAre(L"1"));
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"Tip_NotEnoughSize")));
}

TEST_F(HandlerTest, ATargetThatCannotBeWrittenIsRefusedInWordsBeforeATaskIsMade) {
  const SharedFile file = Share(L"a.txt");
  const auto folder = Path(L"in") / L"b.txt";
  create_directories(folder);
  SaveAs(file, L"b.txt");
  const auto taken = WriteBytes(Path(L"taken"), "mine");
  // From here the default folder is itself a file. The single download and the batch both run into
  // it, which is why isFile is expected twice.
  The<FileSystem>().SetRoot(kReceivedFilesRoot, taken);
  RequestDownload(file);
  DownloadBatch({file});
  Settle();

  const std::wstring isFile = taken.native() + L" is a file, so nothing can be saved in it.";
  EXPECT_THAT(
      BoxTexts(),
      ElementsAre(folder.native() + L" is a folder, so the file cannot be saved under that name.",
                  isFile, isFile));
  EXPECT_THAT(The<TaskEvents>().OfType(GroupShareEventType::NewTask), IsEmpty());
  EXPECT_EQ(ReadBytes(taken), "mine");
  EXPECT_THAT(FilesUnder(folder), IsEmpty());
}

TEST_F(HandlerTest, AFileAbove4GiBIsTakenOnNtfs) {
  The<FileSystem>().SetFreeSpace(6 * kGiB);
  SharedFile file = Share(L"huge");
  // Only the stated size grows; the group still holds three bytes. Free space is set to 6 GiB so
  // that the size limit alone is in question.
  file.size = 5 * kGiB;
  RequestDownload(file);
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(The<TaskEvents>().OfType(GroupShareEventType::NewTask).size(), 1u);
}

TEST_F(HandlerTest, AVolumeNotKnownToBeNtfsLetsNoMoreThan4GiBBy) {
  The<FileSystem>().SetFreeSpace(6 * kGiB);
  // No such drive, so a file that the volume takes is stopped by the next check.
  The<Dialogs>().ChooseFiles({L"Q:\\huge.bin"});
  SharedFile file = Share(L"huge.bin");
  // One byte above 4 GiB is stopped by the limit. Exactly 4 GiB passes it and gets as far as the
  // missing folder, so the two messages tell the two checks apart.
  for (const uint64_t size : {4 * kGiB + 1, 4 * kGiB}) {
    file.size = size;
    RequestDownload(file, false);
    The<Loop>().RunUntilIdle();
  }
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"IDS_FILESYSTEM_NOT_SUPPORT_4GB_FILE"),
                                      L"The folder Q:\\ does not exist."));
}

TEST_F(HandlerTest, ACallersPathIsTakenUnlessItClimbs) {
  const SharedFile file = Share(L"a.png");
  create_directories(Path(L"in/cache"));
  // The first path would still end up inside "in", but a step of ".." is enough to have it
  // refused. The second needs the cache folder made above.
  for (const LPCWSTR name : {L"cache\\..\\out.png", L"cache\\b.png"}) {
    const Bag extra = Bag::Create().Set("strPicLocalFileName", (Path(L"in") / name).c_str());
    Util::GroupShare::NewDownloadFile(kGroupUin, file.RemotePath(), file.name, file.size, TRUE,
                                      FALSE, extra);
    Settle();
  }
  EXPECT_THAT(Received(), ElementsAre(L"cache\\b.png"));
}

TEST_F(HandlerTest, GoingOfflinePausesOnceAndComingBackFinishes) {
  The<Downloader>().rate = 1;
  RequestDownload(Share(L"a"));
  The<Loop>().Advance(1500);
  The<Account>().SetOnline(false);
  The<Account>().SetOnline(false);
  // Asked for while offline, this download is refused with the message and is not caught up on
  // later: in the end only a has arrived.
  RequestDownload(Share(L"b"));
  Settle();
  EXPECT_THAT(Received(), ElementsAre(L"a.tmp"));
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"NewShare_Network_Error")));

  The<Account>().SetOnline(true);
  Settle();
  EXPECT_THAT(Received(), ElementsAre(L"a"));
  EXPECT_EQ(The<TaskEvents>().OfType(GroupShareEventType::AllTasksPaused).size(), 1u);
  EXPECT_EQ(The<TaskEvents>().OfType(GroupShareEventType::AllTasksResumed).size(), 1u);
}

// Only the offline status refuses work, not a host's narrower idea of online.
TEST_F(HandlerTest, AnAwayUserIsNotRefusedAsOffline) {
  The<Account>().SetStatus(ContactStatus::Away);
  // The premise of the test: with a host that called an away user online, the rest would prove
  // nothing.
  ASSERT_FALSE(Util::Contact::IsOnline(Util::Contact::GetSelfUin()));
  RequestDownload(Share(L"a"));
  Settle();
  EXPECT_THAT(Received(), ElementsAre(L"a"));
  EXPECT_THAT(BoxTexts(), IsEmpty());
  EXPECT_THAT(The<TaskEvents>().OfType(GroupShareEventType::AllTasksPaused), IsEmpty());
}

TEST_F(HandlerTest, CommandsReachAFolderAndOnlyInItsOwnGroup) {
  The<Downloader>().rate = 1;
  The<GroupSpace>().Share(WriteBytes(Path(L"a"), "new"), {.folder = L"/docs"});
  RequestFolderDownload(L"/docs", L"docs");
  The<Loop>().Advance(1500);
  const DWORD id = FirstTask().GetDWord("taskId");

  // The id is right but the group is not, so the folder's task must survive this. The working file
  // still there after Settle() shows both that and the pause.
  The<Core>().Notify(&IGroupShareExt::RemoveTask, kGroupUin + 1, FirstTask());
  Util::GroupShare::RetryUploadTask(kGroupUin, id);  // It is no upload.
  Util::GroupShare::PauseTask(kGroupUin, id);
  Settle();
  EXPECT_THAT(Received(), ElementsAre(L"docs\\a.tmp"));
  EXPECT_EQ(The<Reports>().Count(0x80022a7), 1u);

  Util::GroupShare::ResumeTask(kGroupUin, id);
  Settle();
  EXPECT_THAT(Received(), ElementsAre(L"docs\\a"));
}

// A later run downloads a single file onto the same name, and takes up what it left. A folder's
// files and a thumbnail are never asked for again under theirs.
TEST_F(HandlerTest, AQuitLeavesOnlyAWorkingFileThatALaterDownloadTakesUp) {
  const SharedFile file = Share(L"a");
  The<GroupSpace>().Share(WriteBytes(Path(L"b"), "new"), {.folder = L"/docs"});
  const SharedFile picture = Share(L"c.png");
  const struct {
    const char* what;
    std::function<void()> start;
    std::filesystem::path folder;  // Where its working file is.
    bool kept;
  } kDownloads[] = {
      {"a file", [&] { RequestDownload(file); }, Path(L"in"), true},
      {"a folder's file", [] { RequestFolderDownload(L"/docs", L"docs"); }, Path(L"in/docs"),
       false},
      {"a thumbnail",
       [&] {
         Util::GroupShare::NewDownloadFile(kGroupUin, picture.RemotePath(), picture.name,
                                           picture.size, TRUE, FALSE,
                                           Bag::Create().Set("thumbnail", true));
       },
       PlainPath(L"UserSysWinTemp:"), false},
  };
  for (const auto& [what, start, folder, kept] : kDownloads) {
    SCOPED_TRACE(what);
    const auto working = [&] {
      std::vector<CZQStringW> files = FilesUnder(folder);
      std::erase_if(files, [](const CZQStringW& name) { return !name.View().ends_with(L".tmp"); });
      return files.size();
    };
    The<Downloader>().rate = 1;
    start();
    // The step at which the client quits: the downloader has begun to write.
    ASSERT_TRUE(The<Loop>().RunUntil([&] { return working() > 0; }));
    Restart(kAlice);
    EXPECT_EQ(working(), kept ? 1u : 0u);
    if (kept) {
      // The same request finds the working file under the same name. Had it been passed over, a
      // second name or a stray .tmp would show up in the checks.
      start();
      Settle();
      EXPECT_EQ(working(), 0u);
      EXPECT_THAT(Received(), ElementsAre(L"a"));
    }
    std::filesystem::remove_all(Path(L"in"));
  }
}

TEST_F(HandlerTest, TheListsTellRunningTasksFromFinishedOnes) {
  RequestDownload(Share(L"a"));
  Settle();
  RequestDownload(Share(L"b"));
  RequestDownload(Share(L"c"));
  // This starts both downloads but, unlike Settle(), leaves them unfinished, so two count as
  // running.
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(CountOf(&IGroupShareExt::GetTaskList), 2u);
  EXPECT_EQ(CountOf(&IGroupShareExt::GetCompleteTaskList), 1u);

  The<Core>().Notify(&IGroupShareExt::DeleteCompleteTask, kGroupUin,
                     FirstTask().GetDWord("taskId"));
  // Deleting takes a out of the finished list only; the list of all tasks still holds the three.
  EXPECT_EQ(CountOf(&IGroupShareExt::GetCompleteTaskList), 0u);
  EXPECT_EQ(CountOf(&IGroupShareExt::GetAllTaskList), 3u);
}

TEST_F(HandlerTest, AnUploadContinuesFromItsPathOrFromItsNameInThatFolder) {
  CountOf(&IGroupShareExt::GetTaskList);  // Brings the handler into being.
  const SharedFile file = Share(L"a.txt");
  // No such file exists. The handler then looks for the file's name in the same folder: "gone too"
  // is not there, while "shared" is, because Share() wrote it. The path is sent with its
  // backslashes doubled.
  const CZQStringW gone = Path(L"gone").native();
  for (const LPCWSTR name : {L"gone too", L"shared"}) {
    The<Core>().Notify(&IGroupShareExt::ContinueUploadTask, kGroupUin,
                       Bag::Create()
                           .Set("remotePath", file.RemotePath())
                           .Set("localPath", CZQStringW(gone).Replace(L"\\", L"\\\\"))
                           .Set("fileName", name));
    Settle();
  }
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"Tip_FileNoEst")));
  const auto completed = The<TaskEvents>().OfType(GroupShareEventType::TaskComplete);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0].GetString("localPath"), Path(L"shared").c_str());
}

TEST_F(HandlerTest, ClosingIsQuestionedWhileATaskRuns) {
  RequestDownload(Share(L"a"));
  The<Loop>().RunUntilIdle();
  // Without a set answer the box does not allow closing. The third call, with the task finished,
  // asks nothing, so two boxes are all there are.
  EXPECT_FALSE(Chats::CanClose());
  The<Dialogs>().AnswerBoxes(IDOK);
  EXPECT_TRUE(Chats::CanClose());
  Settle();
  EXPECT_TRUE(Chats::CanClose());
  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"WarnCloseTab"), Text(L"WarnCloseTab")));
}

TEST_F(HandlerTest, AnErrorThatIsBeingShownIsNotShownAgain) {
  RequestDownload(Share(L"a"));
  const auto fire = [](DWORD groupUin) {
    The<Core>().Notify(&ITaskEventExt::OnTaskEvent, groupUin,
                       Bag::Create().Set("dwEventID", kTaskErrorEvent).Set("strError", L"No"));
    The<Loop>().RunUntilIdle();
  };
  The<Dialogs>().onBox = [&](const Box&) {
    fire(kGroupUin);
    return IDOK;
  };
  // Inside the box the same group reports the error again, and that one is swallowed; otherwise
  // the boxes would nest without end. The first and the third call show a box each. The one in
  // between goes to a group that has no handler here.
  for (const DWORD groupUin : {kGroupUin, kGroupUin + 1, kGroupUin}) fire(groupUin);
  EXPECT_THAT(BoxTexts(), ElementsAre(L"No", L"No"));
}

}  // namespace
