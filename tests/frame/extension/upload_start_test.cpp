// From the host's request for an upload, past the checks and the privilege, into the group.
#include "tests/frame/extension/extension_test.h"

namespace {

using testing::SizeIs;

constexpr char kQuery[] = "cmd0x391";

class UploadStartTest : public ExtensionTest {
 protected:
  static size_t Queries() { return The<Requests>().Sent(kQuery).size(); }
  static const std::vector<AbortedUpload>& Aborted() { return The<GroupShare>().abortedUploads; }
  // Sparse, so that its size costs nothing.
  std::filesystem::path FileOfSize(const std::wstring& name, uint64_t size) const {
    const auto path = WriteBytes(Path(name), "x");
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointerEx(file, {.QuadPart = static_cast<LONGLONG>(size)}, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    return path;
  }
  static bool IsFetching(DWORD code) {
    BOOL fetching = FALSE;
    Share()->IsFetchingUploadPrivilege(code, &fetching);
    return fetching;
  }
};

TEST_F(UploadStartTest, FilesWaitBehindOneQueryAndASecondDialogIsDropped) {
  const CZQStringW picked = File(L"d.txt").c_str();
  The<Dialogs>().onFiles = [&](const FileQuestion&) { return std::vector{picked}; };
  The<Requests>().Delay(kQuery, 500);
  Share()->UploadFiles(kGroupUin, nullptr);
  UploadDirectly(File(L"a.txt"));
  UploadDirectly(File(L"b.txt"));
  Share()->UploadFilesEx(kGroupUin,
                         Bag::Create().Set("uploadFiles", Array::Of({File(L"c.txt").native()})));
  Share()->UploadFiles(kGroupUin, nullptr);
  The<Loop>().Advance(400);
  EXPECT_TRUE(IsFetching(kGroupCode));
  EXPECT_THAT(The<TaskEvents>().history, IsEmpty());
  EXPECT_THAT(The<Dialogs>().fileQuestions, IsEmpty());

  Settle();
  EXPECT_FALSE(IsFetching(kGroupCode));
  EXPECT_THAT(SharedNames(), ElementsAre(L"a.txt", L"b.txt", L"c.txt", L"d.txt"));
  EXPECT_THAT(The<Dialogs>().fileQuestions, SizeIs(1));
  EXPECT_EQ(The<Reports>().Count(0x8003a5e), 2u);
  ASSERT_EQ(Queries(), 1u);
  const Bag query = The<Requests>().Sent(kQuery).front();
  EXPECT_EQ(query.GetWord("wCsCmdNo:"), 0x391);
  EXPECT_EQ(query.GetBag("msg_internal_head").GetDWord("uint32_head_type"), 1u);
}

TEST_F(UploadStartTest, AnAnswerIsKeptForExactlyTwoMinutes) {
  Share()->UploadFiles(kGroupUin, nullptr);
  The<Loop>().RunUntil([] { return !IsFetching(kGroupCode); });
  The<Loop>().Advance(120'000);
  Share()->UploadFiles(kGroupUin, nullptr);
  EXPECT_EQ(Queries(), 1u);
  The<Loop>().Advance(1);
  EXPECT_EQ(The<Dialogs>().fileQuestions.size(), 2u);
  Share()->UploadFiles(kGroupUin, nullptr);
  EXPECT_EQ(Queries(), 2u);
}

TEST_F(UploadStartTest, AForbiddenUploadIsToldReportedAndAborted) {
  The<GroupFileServer>().adminsOnly = {kGroupUin};
  UploadDirectly(File(L"a.txt"));
  UploadDirectly(File(L"b.txt"), kGroupUin, true);
  Settle();

  EXPECT_THAT(BoxTexts(), ElementsAre(Text(L"CanUpLoadFileToGroup")));
  EXPECT_THAT(Aborted(), ElementsAre(AbortedUpload{kGroupUin, 0}, AbortedUpload{kGroupUin, 0}));
  EXPECT_THAT(The<TaskEvents>().history, IsEmpty());
  const auto reports = The<Reports>().With(0x800486B);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_THAT(reports[0].texts, ElementsAre(L"500001"));
  EXPECT_EQ(reports[0].values[0], 0u);
  EXPECT_EQ(reports[1].values[0], 3u);
}

TEST_F(UploadStartTest, AFailedQueryAbortsOnlyItsOwnGroupsUploads) {
  The<Requests>().Delay(kQuery, 500);
  UploadDirectly(File(L"a.txt"));
  The<Requests>().Rewrite(kQuery, [](Bag& reply) { reply.Set("uint32_result", 7); });
  UploadDirectly(File(L"b.txt"), kOtherUin);
  Settle();
  EXPECT_THAT(Aborted(), ElementsAre(AbortedUpload{kOtherUin, 1}));
  EXPECT_THAT(SharedNames(), ElementsAre(L"a.txt"));

  // The failure is no answer: the group asks again, and the aborted file stays behind.
  UploadDirectly(File(L"c.txt"), kOtherUin);
  Settle();
  EXPECT_EQ(Queries(), 3u);
  EXPECT_THAT(SharedNames(kOtherUin), ElementsAre(L"c.txt"));
}

TEST_F(UploadStartTest, AQueryOutlivesTheExtensionThatSentItAndStillServesTheNextOne) {
  The<Requests>().Delay(kQuery, 500);
  {
    const auto earlier = The<Plugin>().Create<IZQComponent>(CLSID_CStashbayExt);
    earlier->Init();
    UploadDirectly(File(L"a.txt"), kGroupUin, false,
                   The<Core>().Extensions<IGroupShareExt>().back());
    earlier->UnInit();
  }
  EXPECT_THAT(Aborted(), ElementsAre(AbortedUpload{kGroupUin, 1}));

  UploadDirectly(File(L"b.txt"));
  Settle();
  EXPECT_THAT(SharedNames(), ElementsAre(L"b.txt"));
  EXPECT_THAT(Aborted(), SizeIs(1));
  EXPECT_EQ(Queries(), 1u);
}

// The group's answer, as the server would flag it, for uploads started at each entry.
TEST_F(UploadStartTest, OnlyTheForbiddingBitRefusesAndTheReportTellsTheEntry) {
  constexpr uint64_t kLargestAllowed = 4 * kGiB - 1;
  const struct {
    DWORD flag;
    BYTE entry;
    uint64_t size;
    std::optional<WORD> refusalClass;
  } kCases[] = {
      {0, 9, 3, std::nullopt},
      {1, 9, 3, std::nullopt},
      {4, 4, 3, std::nullopt},
      {2, 1, kLargestAllowed, 1},
      {3, 2, 3, 2},
  };
  size_t refusals = 0;
  for (const auto& [flag, entry, size, refusalClass] : kCases) {
    const auto file = FileOfSize(std::to_wstring(flag), size);
    The<Requests>().Rewrite(kQuery, [flag](Bag& reply) {
      reply.GetArray("rpt_msg_stzrspgroupinfo")
          .BagAt(0)
          .GetBag("msg_stgroupinfo")
          .Set("uint32_app_privilege_flag", flag);
    });
    Share()->UploadFilesEx(kGroupUin, Bag::Create()
                                          .Set("uploadFiles", Array::Of({file.native()}))
                                          .Set("byteOperatorEntry", entry));
    Settle();
    EXPECT_THAT(The<Chats>().errors, IsEmpty()) << "a file of " << size << " bytes may go";
    const auto reports = The<Reports>().With(0x800486B);
    const bool shared =
        std::ranges::count(SharedNames(), std::to_wstring(flag), &CZQStringW::View) != 0;
    EXPECT_EQ(shared, !refusalClass) << "flag " << flag;
    if (refusalClass) {
      ++refusals;
      ASSERT_EQ(reports.size(), refusals) << "flag " << flag;
      EXPECT_EQ(reports.back().values.at(0), *refusalClass) << "entry " << int{entry};
    }
    EXPECT_EQ(Aborted().size(), refusals);
    The<Loop>().Advance(120'001);  // Past the kept answer.
  }
  EXPECT_EQ(Queries(), std::size(kCases));
}

TEST_F(UploadStartTest, AnUploadThatCannotEvenAskIsAborted) {
  EXPECT_HR(UploadDirectly(File(L"a.txt"), 42), E_FAIL);
  The<Core>().Withdraw(IID_IZQNetSend);
  EXPECT_HR(UploadDirectly(File(L"a.txt")), S_OK);
  EXPECT_THAT(Aborted(), ElementsAre(AbortedUpload{42, 1}, AbortedUpload{kGroupUin, 1}));
}

TEST_F(UploadStartTest, ATimeOutAllowsTheUploadAndIsKept) {
  The<Requests>().TimeOut(kQuery);
  UploadDirectly(File(L"a.txt"));
  The<Loop>().Advance(Requests::kTimeOutMs);
  UploadDirectly(File(L"b.txt"));
  Settle();
  EXPECT_THAT(SharedNames(), ElementsAre(L"a.txt", L"b.txt"));
  EXPECT_EQ(Queries(), 1u);
}

TEST_F(UploadStartTest, RankOrTheServersSwitchSparesTheQuery) {
  The<Groups>().Find(kOtherUin)->roles[kAlice] = GroupRole::Administrator;
  UploadDirectly(File(L"a.txt"), kOtherUin);
  The<Account>().controlBits.insert(116);
  UploadDirectly(File(L"b.txt"));
  EXPECT_EQ(The<TaskEvents>().OfType(GroupShareEventType::NewTask).size(), 2u);
  EXPECT_EQ(Queries(), 0u);
}

TEST_F(UploadStartTest, UnfitFilesAreLeftOutAndTheOthersKeepTheirOptions) {
  const auto huge = FileOfSize(L"huge", 4 * kGiB);
  const Array paths =
      Array::Of({huge.native(), WriteBytes(Path(L"empty"), "").native(), Path().native(), L"",
                 Path(L"missing").native(), File(L"fit.txt").native()});
  Share()->UploadFilesEx(kGroupUin, Bag::Create()
                                        .Set("uploadFiles", paths)
                                        .Set("strFolderFileRemote", L"/minutes")
                                        .Set("fileType", 2)
                                        .Set("byteOperatorEntry", 9));
  EXPECT_THAT(The<Chats>().errors,
              ElementsAre(Text(L"NewShare_Error033"), Text(L"NewShare_Error034"),
                          Text(L"NewShare_Error036"), Text(L"NewShare_Error038")));
  Settle();

  const auto requests = The<Requests>().Sent("upload_file_req");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].GetString("str_parent_folder_id"), L"/minutes");
  EXPECT_EQ(requests[0].GetDWord("uint32_bus_id"), 104u);
  EXPECT_EQ(requests[0].GetDWord("uint32_entrance"), 9u);
}

TEST_F(UploadStartTest, AForwardedUploadIsNotAnnounced) {
  UploadDirectly(File(L"a.txt"), kGroupUin, true);
  Settle();
  ASSERT_THAT(SharedNames(), ElementsAre(L"a.txt"));
  EXPECT_EQ(The<GroupSpace>().Files().front().time, 0u);
}

TEST_F(UploadStartTest, TheDialogRunsLaterAndEitherReportsOrUploadsTheChoice) {
  The<Account>().controlBits.insert(116);
  The<Dialogs>().ChooseFiles({File(L"a.txt"), File(L"b.txt")});
  Share()->GetUploadFiles(kGroupUin, nullptr);
  EXPECT_THAT(The<Dialogs>().fileQuestions, IsEmpty());
  Settle();
  const auto picked = The<TaskEvents>().OfType(GroupShareEventType::FilesPicked);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_THAT(picked[0].GetArray("uploadFiles").Strings(),
              ElementsAre(Path(L"a.txt").c_str(), Path(L"b.txt").c_str()));
  EXPECT_THAT(SharedNames(), IsEmpty());

  // The handler that the chat had is gone by the time that the user has chosen.
  Share()->GetTaskList(kGroupUin, Bag::Create());
  The<Dialogs>().onFiles = [this](const FileQuestion&) {
    The<Chats>().Close();
    return std::vector<CZQStringW>{Path(L"a.txt").native()};
  };
  Share()->UploadFiles(kGroupUin, nullptr);
  Settle();
  EXPECT_THAT(SharedNames(), ElementsAre(L"a.txt"));
}

}  // namespace
