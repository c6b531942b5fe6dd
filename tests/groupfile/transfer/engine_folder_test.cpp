// Downloads of whole folders.
#include "devhost/libs/bags.h"
#include "tests/groupfile/transfer/engine_test.h"

namespace {

class EngineFolderTest : public EngineTest {
 protected:
  static constexpr wchar_t kFolderId[] = L"/photos";

  std::vector<SharedFile> Fill(const std::vector<CZQStringW>& names) {
    std::vector<SharedFile> files;
    for (const CZQStringW& name : names) files.push_back(Share(name, {.folder = kFolderId}));
    return files;
  }

  tagFileTask& DownloadFolder(const std::filesystem::path& target) {
    return *Engine().AddNewDownLoadTask(kGroupUin, kFolderId, target.c_str(), 0,
                                        DownloadType::Folder, 0, L"", nullptr);
  }
  tagFileTask& DownloadFolder() { return DownloadFolder(Path(L"in")); }

  static void ChangeEveryPage(std::function<void(const Bag& page)> change) {
    The<Requests>().Rewrite(
        "file_list_info_req", [change](Bag& reply) { change(reply.GetBag("file_list_info_rsp")); },
        Faults::kAlways);
  }

  // A counted folder of `count` files that the server lists in order, though a page comes again now
  // and then. Each file has its own id, which the server reads by its last part as that of
  // `shared`.
  static void ServeCountedFolder(DWORD count, const SharedFile& shared) {
    ChangeEveryPage([count, shared, pages = std::make_shared<DWORD>()](const Bag& page) {
      const DWORD start =
          The<Requests>().Sent("file_list_info_req").back().GetDWord("uint32_start_index");
      const DWORD end = std::min(start + kFolderPageSize, count);
      const bool again = ++*pages % 7 == 0;
      const Array items = Array::Create();
      for (DWORD i = again ? std::max(start, kFolderPageSize) - kFolderPageSize : start; i < end;
           ++i) {
        items.Append(Bag::Create().Set(
            "file_info", Bag::Create()
                             .Set("str_file_id", CZQStringW::Format(L"/k%lu", i) + shared.FileId())
                             .Set("str_file_name", CZQStringW::Format(L"%lu.bin", i))
                             .Set("uint64_file_size", shared.size)
                             .Set("uint32_bus_id", shared.busId)));
      }
      page.Set("rpt_item_list", items)
          .Set("uint32_all_file_count", count)
          .Set("uint32_next_index", again ? start : end)
          .Set("bool_is_end", !again && end == count);
    });
  }

  // What the fixture keeps of each request, event, report and transfer would grow with the folder.
  static bool Forget() {
    The<TaskEvents>().history.clear();
    The<Reports>().all.clear();
    The<Downloader>().started.clear();
    auto& requests = The<Requests>().all;
    requests.erase(requests.begin(), requests.end() - std::min<size_t>(requests.size(), 1));
    return false;
  }

  // The record's list, as the host reads it: remote path, size and name of each file.
  using Listed = std::tuple<CZQStringW, uint64_t, CZQStringW>;
  static std::vector<Listed> ListedFiles(const tagFileTask& folder) {
    std::vector<Listed> files;
    for (const Bag& file : folder.m_pFolderFileList.Bags()) {
      files.emplace_back(file.GetString("strFolderFileRemote"), file.GetUInt64("dwFolderFileSize"),
                         file.GetString("fileName"));
    }
    return files;
  }

  static std::vector<CZQStringW> FailedNames(const tagFileTask& folder) {
    std::vector<CZQStringW> names;
    for (const Bag& file : folder.m_pFailedFileList.Bags()) {
      names.push_back(file.GetString("strFolderFileName"));
    }
    return names;
  }
};

TEST_F(EngineFolderTest, TheListComesInPagesAndTheFilesOneAtATime) {
  std::vector<CZQStringW> names;
  for (int i = 0; i < 12; ++i) names.push_back(CZQStringW::Format(L"%d.jpg", i));
  const auto files = Fill(names);
  The<TaskEvents>().onEvent = [this](const TaskEvent&) { EXPECT_LE(Engine().GetTaskCount(), 2u); };
  const tagFileTask& folder = DownloadFolder();
  ExpectEnd(folder, 108);

  for (const SharedFile& file : files) EXPECT_TRUE(Arrived(file));
  EXPECT_EQ(folder.m_u64FolderSize, 12 * kSize);
  EXPECT_EQ(folder.m_u64TransferredSize, 12 * kSize);
  std::vector<DWORD> starts;
  for (const Bag& page : The<Requests>().Sent("file_list_info_req")) {
    starts.push_back(page.GetDWord("uint32_start_index"));
  }
  EXPECT_THAT(starts, ElementsAre(0, 5, 10));
  EXPECT_EQ(The<Reports>().Count(0x80091A7) + The<Reports>().Count(0x800907E), 0u);
  std::vector<Listed> listed;
  for (const SharedFile& file : files) listed.emplace_back(file.RemotePath(), file.size, file.name);
  EXPECT_EQ(ListedFiles(folder), listed);
}

TEST_F(EngineFolderTest, WhateverItsNameAFileLandsInTheFolderBesideWhatIsThere) {
  WriteBytes(Target(L"a.txt"), "mine");
  create_directory(Target(L"b"));
  const auto files = Fill({L"a.txt", L"a.txt", L"b", L"..\\..\\x.exe", L"NUL", L"a.txt."});
  ExpectEnd(DownloadFolder(), 108);
  const LPCWSTR saved[] = {L"a(1).txt", L"a(2).txt",    L"b(1)",
                           L"tempFile", L"tempFile(1)", L"a(3).txt"};
  for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(Arrived(files[i], saved[i])) << i;
  EXPECT_EQ(ReadBytes(Target(L"a.txt")), "mine");
}

TEST_F(EngineFolderTest, AnEmptyFolderIsMade) {
  ExpectEnd(DownloadFolder(Target(L"photos")), 108);
  EXPECT_TRUE(is_directory(Target(L"photos")));

  The<Faults>().Fail("fs.mkdir");
  ExpectEnd(DownloadFolder(Target(L"albums")), 109, 601);
  EXPECT_FALSE(exists(Target(L"albums")));
}

TEST_F(EngineFolderTest, TheListCountsAndNotTheServersFigure) {
  Fill({L"a", L"b", L"c"});
  for (const DWORD count : {1, 7}) {
    ChangeReply("file_list_info",
                [count](const Bag& reply) { reply.Set("uint32_all_file_count", count); });
    const auto target = Path(std::to_wstring(count));
    create_directory(target);
    const tagFileTask& folder = DownloadFolder(target);
    ExpectEnd(folder, 108);
    EXPECT_THAT(FilesUnder(target), ElementsAre(L"a", L"b", L"c"));
    EXPECT_THAT(FailedNames(folder), IsEmpty());
  }
}

TEST_F(EngineFolderTest, AFileThatFailsOrIsDownloadingAlreadyIsListedAndPassedOver) {
  The<Downloader>().rate = kSlow;
  const auto files = Fill({L"refused", L"busy", L"good", L"last"});
  for (const SharedFile& file : {files[1], files[3]}) {
    Engine().PauseTask(Engine().AddDownloadTaskSimple(kGroupUin, file.RemotePath(),
                                                      Path(file.name.View()).c_str(), kSize));
  }
  The<Requests>().Refuse("download_file_req", -144);
  const tagFileTask& folder = DownloadFolder();
  Reach(folder, State::DownloadComplete);
  EXPECT_THAT(FailedNames(folder), ElementsAre(L"refused", L"busy", L"last"));
  EXPECT_THAT(Received(), ElementsAre(L"good"));
}

TEST_F(EngineFolderTest, AListThatDoesNotComeEndsTheFolderOnce) {
  const std::function<void()> mishaps[] = {
      [] { The<Faults>().Fail("net.send_big", 1); },
      [] { The<Requests>().TimeOut("file_list_info_req"); },
      [] { The<Requests>().Refuse("file_list_info_req", -15); },
      [] { EmptyReply("file_list_info_req"); },
      [] { The<Core>().Withdraw(IID_IZQLoginInfo); },
  };
  Fill({L"a"});
  for (const auto& mishap : mishaps) {
    mishap();
    ExpectEnd(DownloadFolder(), 103);
  }
  EXPECT_THAT(Received(), IsEmpty());
}

// A page may repeat earlier files, but not for ever.
TEST_F(EngineFolderTest, AListWhosePagesDoNotAdvanceEndsTheFolder) {
  Fill({L"a", L"b"});
  for (const bool counted : {true, false}) {
    ChangeEveryPage([counted](const Bag& page) {
      if (!counted) MembersOf(page).erase("uint32_all_file_count");
      page.Set("bool_is_end", false);
    });
    ExpectEnd(DownloadFolder(), 103);
  }
  ChangeEveryPage([](const Bag& page) { page.Set("uint32_next_index", DWORD{0}); });
  ExpectEnd(DownloadFolder(), 103);
  EXPECT_THAT(Received(), IsEmpty());
  EXPECT_EQ(The<Requests>().Sent("file_list_info_req").size(), 4u + 4u + 3u);
}

TEST_F(EngineFolderTest, AFolderThatTheServerCountsIsDownloadedWhole) {
  const SharedFile shared = Share(L"x", {.folder = kFolderId});
  ServeCountedFolder(200, shared);
  const tagFileTask& folder = DownloadFolder();
  EXPECT_TRUE(The<Loop>().RunUntil(
      [&] { return Forget() || folder.m_nTaskState == State::DownloadComplete; }, 3'600'000));
  EXPECT_THAT(FailedNames(folder), IsEmpty());
  ASSERT_EQ(Received().size(), 200u);
  for (const int i : {0, 100, 199}) {
    EXPECT_TRUE(Arrived(shared, CZQStringW::Format(L"%d.bin", i))) << i;
  }
  // Each once, though some pages came twice.
  const std::vector<Listed> listed = ListedFiles(folder);
  ASSERT_EQ(listed.size(), 200u);
  for (const DWORD i : {0u, 6u, 199u}) {
    const CZQStringW remotePath =
        CZQStringW::Format(L"/%u/k%lu", shared.busId, i) + shared.FileId();
    EXPECT_EQ(listed[i], Listed(remotePath, shared.size, CZQStringW::Format(L"%lu.bin", i))) << i;
  }
}

// Each file of a folder keeps its record, and the checked build's allocator, which gives every
// block pages of its own, runs out of the system's mappings at a few thousand files. Everywhere,
// each new name costs the file system here a look through the whole folder.
constexpr DWORD kManyFiles = 1'000;

// A file that has ended keeps what the user sees of it, but not its address or access cookie.
TEST_F(EngineFolderTest, AFolderOfAThousandFilesThatTheServerCountsDownloadsWhole) {
  constexpr uint64_t kFileSize = 7;
  const SharedFile shared =
      The<GroupSpace>()
          .Share(NewFile(L"x", kFileSize), {.name = L"x", .folder = kFolderId})
          .value();
  ServeCountedFolder(kManyFiles, shared);
  const tagFileTask& folder = DownloadFolder();
  // Three ticks a file.
  EXPECT_TRUE(The<Loop>().RunUntil(
      [&] { return Forget() || folder.m_nTaskState == State::DownloadComplete; },
      uint64_t{kManyFiles} * 10 * EngineOwner::kTickMs));
  ExpectEnd(folder, 108);
  EXPECT_THAT(FailedNames(folder), IsEmpty());
  EXPECT_EQ(folder.m_u64TransferredSize, kManyFiles * kFileSize);

  const std::string bytes = ReadBytes(The<FileStore>().PathOf(shared.hashes.sha1));
  ASSERT_EQ(bytes.size(), kFileSize);
  ASSERT_EQ(Received().size(), kManyFiles);
  for (DWORD i = 0; i < kManyFiles; ++i) {
    ASSERT_EQ(ReadBytes(Target(CZQStringW::Format(L"%lu.bin", i))), bytes) << i;
  }
  for (const tagFileTask* file : Engine().GetFinishedTasks()) {
    if (file == &folder) continue;
    ASSERT_EQ(file->m_nTaskState, State::DownloadComplete);
    ASSERT_TRUE(file->m_strCookie.IsEmpty() && file->m_strUrl.IsEmpty()) << file->m_dwTaskId;
    ASSERT_FALSE(static_cast<const DownloadTask*>(file)->m_pTransferInfo) << file->m_dwTaskId;
  }
  EXPECT_EQ(Engine().GetFinishedTasks().size(), kManyFiles + 1);
}

// Of more files, and more pages, than a bound would let through that is near any real folder's.
// The record lists each file in a bag of the host's, and the checked build's allocator, which
// gives every block pages of its own, runs out of the system's mappings with a few thousand bags.
TEST_F(EngineFolderTest, AFolderOfManyFilesIsListedWhole) {
#ifdef GUARDED_HEAP
  constexpr DWORD kFiles = 3'000;
#else
  constexpr DWORD kFiles = 6'000;
#endif
  ServeCountedFolder(kFiles, Share(L"x", {.folder = kFolderId}));
  tagFileTask& folder = DownloadFolder();
  EXPECT_TRUE(The<Loop>().RunUntil(
      [&] {
        const State state = folder.m_nTaskState;
        return Forget() || (state != State::DownloadQueued && state != State::FolderListRequested);
      },
      3'600'000));
  EXPECT_EQ(folder.m_nTaskState, State::Downloading);
  EXPECT_EQ(folder.m_dwFolderFileCount, kFiles);
  Engine().RemoveTask(&folder);
  Finish();
}

// Each page points further on, yet it never ends.
TEST_F(EngineFolderTest, AServerThatPagesWithoutEndIsAskedOnlySoFar) {
  const auto files = Fill({L"a", L"b", L"c"});
  const auto item = [](const CZQStringW& id) {
    return Bag::Create().Set("file_info", Bag::Create()
                                              .Set("str_file_id", id)
                                              .Set("str_file_name", id.Mid(1))
                                              .Set("uint64_file_size", kSize)
                                              .Set("uint32_bus_id", 102));
  };
  // Files of the server's own, or that many new ones on every page.
  const auto newFiles = [item](size_t perPage) {
    return [item, perPage, made = std::make_shared<int>()](const Bag& page) {
      const Array items = Array::Create();
      for (size_t i = 0; i < perPage; ++i) items.Append(item(CZQStringW::Format(L"/n%d", ++*made)));
      page.Set("rpt_item_list", items);
    };
  };
  const auto sameFiles = [item, &files](const Bag& page) {
    const Array items = Array::Create();
    for (const SharedFile& file : files) items.Append(item(file.FileId()));
    page.Set("rpt_item_list", items);
  };
  struct Case {
    std::function<void(const Bag&)> fill;
    DWORD count;
    size_t pages;
  };
  // A count of a thousand needs two hundred pages.
  const Case cases[] = {
      {[](const Bag&) {}, 3, 4},
      {sameFiles, 3, 4},
      {newFiles(5), 3, 1},
      {newFiles(1), 1'000, 203},
  };
  const auto now = std::make_shared<Case>();
  ChangeEveryPage([now, next = std::make_shared<DWORD>()](const Bag& page) {
    now->fill(page);
    page.Set("uint32_all_file_count", now->count)
        .Set("uint32_next_index", *next += 100)
        .Set("bool_is_end", false);
  });
  for (const Case& each : cases) {
    *now = each;
    The<Requests>().all.clear();
    const tagFileTask& folder = DownloadFolder();
    // The longest takes a while, as a page does not come at once.
    The<Loop>().RunUntil([&] { return folder.m_nTaskState != State::FolderListRequested; },
                         30 * 60'000);
    ExpectEnd(folder, 103);
    EXPECT_EQ(The<Requests>().Sent("file_list_info_req").size(), each.pages) << each.count;
  }
  EXPECT_THAT(Received(), IsEmpty());
}

// Whenever it strikes: during the list, inside a file, or between two.
TEST_F(EngineFolderTest, GoingOfflineAndBackNeverStartsASecondWriter) {
  The<Downloader>().rate = 10 * kSlow;
  const auto files = Fill({L"a", L"b", L"c"});
  const tagFileTask& folder = DownloadFolder();
  Reach(folder, State::FolderListRequested);
  for (int round = 0; round < 100 && Engine().GetTaskCount() > 0; ++round) {
    Engine().PauseAllTasks();
    const uint64_t fetched = The<Downloader>().bytesMoved;
    The<Loop>().Advance(500);
    EXPECT_EQ(The<Downloader>().bytesMoved, fetched);
    Engine().ResumeAllTasks();
    EXPECT_LE(The<Downloader>().Running(), 1u);
    The<Loop>().Advance(50);
  }
  ExpectEnd(folder, 108);
  for (const SharedFile& file : files) EXPECT_TRUE(Arrived(file));
  EXPECT_EQ(The<Downloader>().bytesMoved, 3 * kSize);
}

TEST_F(EngineFolderTest, PauseAndRemoveReachTheCurrentFile) {
  The<Downloader>().rate = kSlow;
  const auto files = Fill({L"a", L"b"});
  tagFileTask& unlisted = DownloadFolder();
  Reach(unlisted, State::FolderListRequested);
  Engine().RemoveTask(&unlisted);
  ExpectEnd(unlisted, 3);

  tagFileTask& folder = DownloadFolder();
  RunPartWay(folder);
  Engine().PauseTask(&folder);
  EXPECT_EQ(The<Downloader>().Running(), 0u);
  Engine().ResumeTask(&folder);
  EXPECT_EQ(The<Downloader>().Running(), 1u);
  Engine().RemoveTask(&folder);
  EXPECT_EQ(The<Downloader>().Running(), 0u);

  // The old folder's file ends only now, and must not be taken for one of the new folder's.
  const tagFileTask& again = DownloadFolder();
  ExpectEnd(again, 108);
  EXPECT_THAT(FailedNames(again), IsEmpty());
  for (const SharedFile& file : files) EXPECT_TRUE(Arrived(file));
  EXPECT_EQ(The<Downloader>().bytesMoved, 2 * kSize);
}

}  // namespace

namespace {

// So large a list as the folder's bound lets through is cheap even for the checked build.
TEST(FolderListingTest, AMillionFilesAreKeptInOrderEachOnce) {
  constexpr size_t kFiles = 1'000'000;
  FolderListing listing;
  wchar_t path[32] = {};
  for (size_t i = 0; i < kFiles; ++i) {
    const int length = swprintf(path, std::size(path), L"/102/f%zu.bin", i);
    const std::wstring_view text(path, length);
    ASSERT_TRUE(listing.Add(text.substr(0, length - 4), text.substr(5), i));
    ASSERT_FALSE(i % 1000 == 0 && listing.Add(L"/102/f0", L"again", 0));
  }
  ASSERT_EQ(listing.Count(), kFiles);
  for (const size_t i : {size_t{0}, kFiles / 3, kFiles - 1}) {
    const FolderListing::File file = listing.At(i);
    EXPECT_EQ(file.remotePath, L"/102/f" + std::to_wstring(i));
    EXPECT_EQ(file.name, L"f" + std::to_wstring(i) + L".bin");
    EXPECT_EQ(file.size, i);
  }
}

}  // namespace
