// The main extension's sinks, its way to the groups' handlers, and the stored file records.
#include "frame/hostsdk/groupshare/stored_files.h"
#include "host/chat_frame.h"
#include "host/element_ext.h"
#include "host/storage.h"
#include "tests/frame/extension/extension_test.h"
#include "tests/support/hostsdk_test.h"
#include "tests/support/slots.h"

namespace {

using GroupShareEntryTest = ExtensionTest;

TEST(HostInterfacesTest, GroupShareMethodsSitAtTheHostsPositions) {
  EXPECT_EQ(SlotOf(&IGroupShareExt::GroupDirectUploadFile), 24u);
  EXPECT_EQ(SlotOf(&IGroupShareExt::IsFetchingUploadPrivilege), 33u);
  EXPECT_EQ(SlotOf(&IGroupShareService::GetGroupCode), 13u);
  EXPECT_EQ(SlotOf(&IZQGroup::GetMemberRank), 25u);
  EXPECT_EQ(SlotOf(&IZQStorageItem::Commit), 18u);
  EXPECT_EQ(SlotOf(&IWBChatSession::GetUin), 11u);
  EXPECT_EQ(SlotOf(&IZQGroupMuteService::IsMemberMuted), 12u);
}

TEST_F(GroupShareEntryTest, SinksAreHandedOutByPointAndOutliveTheExtension) {
  auto extension = The<Plugin>().Create<IZQComponent>(CLSID_CStashbayExt);
  CComPtr<IUnknown> sink;
  EXPECT_HR(extension->GetExtension(IID_IYKElementExt, 0, 0, sink.Put()), E_NOINTERFACE);
  EXPECT_EQ(Sink<IUnknown>(kMessageMenuPoint).Get(), Sink<IUnknown>(kHistoryMenuPoint).Get());

  const auto late = The<Core>().Extensions<IGroupShareExt>().back();
  EXPECT_HR(late->ClearGroupTaskCtrl(kGroupUin), E_NOTIMPL);
  extension.Reset();
  EXPECT_HR(late->UploadFiles(kGroupUin, nullptr), E_UNEXPECTED);
}

TEST_F(GroupShareEntryTest, ACallWithoutItsBagFailsAndMakesNoHandler) {
  const size_t sinks = The<Core>().Extensions<IGroupShareExt>().size();
  for (const auto method : {&IGroupShareExt::DownloadFile, &IGroupShareExt::DownloadFileByXQ,
                            &IGroupShareExt::DownloadMultiFiles, &IGroupShareExt::DeleteFiles,
                            &IGroupShareExt::GetTaskList, &IGroupShareExt::UploadFilesEx,
                            &IGroupShareExt::GroupDirectUploadFile}) {
    EXPECT_HR((Share().Get()->*method)(kGroupUin, nullptr), E_FAIL);
  }
  EXPECT_HR(Share()->GetTaskInfo(kGroupUin, 1, nullptr), E_FAIL);
  EXPECT_HR(Share()->FetchGroupInfo(kGroupUin, nullptr), E_FAIL);
  BOOL uploading = 7;
  EXPECT_HR(Share()->CheckFileUploading(kGroupUin, L"", &uploading), S_FALSE);
  EXPECT_EQ(uploading, 7);
  EXPECT_EQ(The<Core>().Extensions<IGroupShareExt>().size(), sinks);
}

TEST_F(GroupShareEntryTest, EachGroupHasItsOwnTasksUntilItsChatCloses) {
  const auto count = [](auto list, DWORD uin) {
    const Bag result = Bag::Create();
    (Share().Get()->*list)(uin, result);
    return result.GetArray("taskArray").Count();
  };
  The<Account>().controlBits.insert(116);
  UploadDirectly(File(L"a.txt"));
  BOOL uploading = FALSE;
  EXPECT_HR(Share()->CheckFileUploading(kGroupUin, Path(L"a.txt").c_str(), &uploading), S_OK);
  EXPECT_TRUE(uploading);
  EXPECT_EQ(count(&IGroupShareExt::GetTaskList, kGroupUin), 1u);
  EXPECT_EQ(count(&IGroupShareExt::GetTaskList, kOtherUin), 0u);

  Settle();
  EXPECT_EQ(count(&IGroupShareExt::GetTaskList, kGroupUin), 0u);
  EXPECT_EQ(count(&IGroupShareExt::GetAllTaskList, kGroupUin), 1u);
  The<Chats>().Close();
  EXPECT_EQ(count(&IGroupShareExt::GetAllTaskList, kGroupUin), 0u);
}

TEST_F(GroupShareEntryTest, AnAcceleratedDownloadAlwaysAsksWhereToSave) {
  const SharedFile file = The<GroupSpace>().Share(File(L"a.txt")).value();
  The<Dialogs>().ChooseFiles({Path(L"copy.txt")});
  Share()->DownloadFileByXQ(kGroupUin, Bag::Create()
                                           .Set("remotePath", file.RemotePath())
                                           .Set("fileName", file.name)
                                           .Set("saveToDefault", 1));
  Settle();
  EXPECT_EQ(ReadBytes(Path(L"copy.txt")), "a.txt");
}

TEST_F(GroupShareEntryTest, FetchingMovesOneGroupsEntriesOutOfTheStorageForGood) {
  const auto fetch = [](DWORD uin) {
    const Array entries = Array::Create();
    Share()->FetchGroupInfo(uin, entries);
    std::vector<CZQStringW> paths;
    for (const Bag& entry : entries.Bags()) {
      paths.push_back(entry.GetString("remotePath") + entry.GetString("localPath"));
    }
    return paths;
  };
  Share()->SaveGroupInfoInStorage(kGroupUin, L"A", L"/102/a", TaskState::UploadComplete, FALSE);
  Share()->SaveGroupInfoInStorage(kOtherUin, L"B", L"/102/b", TaskState::UploadComplete, FALSE);
  Share()->SaveGroupInfoInStorage(kGroupUin, L"Ц", L"/102/a", TaskState::UploadComplete, FALSE);
  Restart(kAlice);
  EXPECT_THAT(fetch(kGroupUin), ElementsAre(L"/102/aA", L"/102/aЦ"));
  Restart(kAlice);
  EXPECT_THAT(fetch(kGroupUin), IsEmpty());
  EXPECT_THAT(fetch(kOtherUin), ElementsAre(L"/102/bB"));
}

TEST_F(GroupShareEntryTest, ARecordIsStoredInTheHostsFormEvenWhenTheListCannotBe) {
  const CZQStringW path = L"OSRoot:\\" + File(L"a.txt").native();
  The<Faults>().Fail("storage.open", 1);
  Share()->SaveGroupInfoInStorage(kGroupUin, path, L"/102/a", TaskState::DownloadComplete, TRUE);

  const auto [stored, info] = StoredGroupFileRecord(L"/102/a");
  EXPECT_EQ(stored, path);
  EXPECT_EQ(info.GetInt("nStatus"), 108);
  EXPECT_TRUE(info.GetBool("bAlreadyDownload"));
  EXPECT_NEAR(info.GetInt64("u64LastModifyTime"), time(nullptr), 3600);
}

using StoredFilesTest = HostSdkTest;

TEST_F(StoredFilesTest, ALaterSaveKeepsWhatItDoesNotKnowAndUsersAreKeptApart) {
  SaveStoredFileRecord(L"/102/a", L"C:\\a.txt", {TaskState::DownloadComplete, 77, true});
  SaveStoredFileRecord(L"/102/a", std::nullopt, {TaskState::Removed, 0, false});
  SaveStoredFileRecord(L"", L"C:\\b.txt", {TaskState::UploadFailed, 0, false});
  Restart(kAlice);

  const StoredFileRecord record = LookupStoredFileRecord(L"/102/a");
  EXPECT_EQ(record.localPath, L"OSRoot:\\C:\\a.txt");
  ASSERT_TRUE(record.info);
  EXPECT_EQ(record.info->state, TaskState::Removed);
  EXPECT_EQ(record.info->lastModifyTime, 77u);
  EXPECT_TRUE(record.info->alreadyDownloaded);
  EXPECT_EQ(LookupStoredFileRecord(L"").localPath, L"");
  SaveStoredFileRecord(L"/102/a", L"", {.state = TaskState::DownloadFailed});
  EXPECT_EQ(LookupStoredFileRecord(L"/102/a").localPath, L"");
  Restart(kBob);
  EXPECT_FALSE(LookupStoredFileRecord(L"/102/a").info);
}

}  // namespace
