// A restless user on a bad line, with several transfers under way at once.
#include "devhost/app/transfers.h"
#include "devhost/services/account.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/requests.h"
#include "devhost/services/transfer/transfers.h"
#include "tests/sweeps/seeded_test.h"

namespace {

namespace fs = std::filesystem;
namespace Tasks = Util::GroupShare;

constexpr uint32_t kSeeds = 2;
// Rounds are short, or a later cancel or closing would clear away a task that is stuck.
constexpr int kRounds = 4;
constexpr int kActions = 15;
constexpr size_t kLongestHeadStartMs = 500;
constexpr uint64_t kSize = 3 * kKiB;
constexpr uint64_t kRate = 8 * kKiB;
constexpr uint64_t kGapsMs[] = {0, 0, 0, 1, 50, 100};
constexpr wchar_t kFolderId[] = L"/minutes";

class RandomActionsTest : public SeededTest {
 protected:
  void Begin() {
    The<Hasher>().rate = 4 * kRate;
    The<Uploader>().rate = The<Downloader>().rate = kRate;
    The<Requests>().Delay("ReqBody", Pick(kGapsMs), SIZE_MAX);
    The<Dialogs>().AnswerBoxes(IDOK);
    The<TaskEvents>().onEvent = [this](const TaskEvent& event) { OnEvent(event); };
    // These vie for one name, and for one working file.
    m_downloads = {Offer(L"a.bin"), Offer(L"a.bin"), Offer(L"a.dat")};
    for (const LPCWSTR name : {L"a.bin", L"b.bin"}) Offer(name, kFolderId);
  }

  void PlayRound() {
    m_uploads = {NewFile(L"x.bin", kSize), NewFile(L"y.bin", kSize)};
    RequestAll();
    The<Loop>().Advance(Below(kLongestHeadStartMs));
    for (int i = 0; i < kActions; ++i) Act();
    Settle();
  }

  void Act() {
    const std::function<void()> actions[] = {
        [&] { Tasks::PauseTask(kGroupUin, AnyTask()); },
        [&] { Tasks::ResumeTask(kGroupUin, AnyTask()); },
        [&] { Tasks::CancelTask(kGroupUin, AnyTask()); },
        [&] { Tasks::RetryUploadTask(kGroupUin, Pick(m_taskIds)); },
        [&] { RequestUpload({Pick(m_uploads)}); },
        [&] { RequestDownload(Pick(m_downloads)); },
        [&] { RequestFolderDownload(kFolderId, L"Minutes"); },
        [&] { ClickAnyLink(); },
        [&] { The<Account>().SetOnline(!OneIn(3)); },
        [&] { OneIn(3) ? CloseChat() : void(The<Chats>().Open()); },
    };
    Pick(actions)();
    if (const uint64_t gap = Pick(kGapsMs)) {
      The<Loop>().Advance(gap);
      ExpectNoJobWithoutTask();
    }
  }

  // Only what the user has paused needs a hand to come to its end.
  void Settle() {
    The<Account>().SetOnline(true);
    The<Chats>().Open();
    for (const Bag& task : UnfinishedTasks()) Tasks::ResumeTask(kGroupUin, task.GetDWord("taskId"));
    AwaitAllTasks();
    EXPECT_THAT(m_untold, IsEmpty()) << "nobody was told that these have ended";
    ExpectNoJobWithoutTask();
    for (const auto& [file, original] : m_finished) ExpectSameBytes(file, original);
  }

  // Nothing that has been left behind stands in the way of another attempt, or spoils it.
  void ExpectAllToArriveNow() {
    The<Hasher>().rate = The<Uploader>().rate = The<Downloader>().rate = 0;
    The<TaskEvents>().history.clear();
    RequestAll();
    Settle();
    EXPECT_EQ(The<TaskEvents>().OfType(GroupShareEventType::TaskComplete).size(),
              m_uploads.size() + m_originals.size() + 1);
    m_originals.clear();
    m_finished.clear();
    m_taskIds = {0};
  }

 private:
  SharedFile Offer(LPCWSTR name, LPCWSTR folder = L"/") {
    const fs::path original = NewFile(name, kSize);
    const SharedFile file = Share(original, folder);
    m_originals[file.id] = original;
    return file;
  }

  void RequestAll() {
    The<Chats>().Open();
    RequestUpload(m_uploads);
    for (const SharedFile& file : m_downloads) RequestDownload(file);
    RequestFolderDownload(kFolderId, L"Minutes");
  }

  // A chat's tasks end with it, without an event.
  void CloseChat() {
    if (!The<Chats>().Window()) return;
    EXPECT_TRUE(Chats::CanClose());
    The<Chats>().Close();
    EXPECT_THAT(UnfinishedTasks(), IsEmpty());
    m_untold.clear();
  }

  void ExpectNoJobWithoutTask() const {
    EXPECT_LE(The<Hasher>().Running() + The<Uploader>().Running() + The<Downloader>().Running(),
              m_untold.size());
  }

  // Now and then one that has ended already.
  DWORD AnyTask() {
    const std::vector running(m_untold.begin(), m_untold.end());
    return running.empty() || OneIn(5) ? Pick(m_taskIds) : Pick(running);
  }

  void ClickAnyLink() {
    if (The<Messages>().all.empty()) return;
    const MessageCard card(
        &*std::next(The<Messages>().all.begin(), Below(The<Messages>().all.size())));
    for (const LPCWSTR link :
         {L"GroupFileShare_Continue", L"GroupFileShare_Pause", L"GroupFileShareDown_ReDownload",
          L"GroupFileShare_Download", L"GroupFileShareDown_DownloadCancel"}) {
      if (card.Click(link)) return;
    }
  }

  void OnEvent(const TaskEvent& event) {
    if (event.type == GroupShareEventType::NewTask) {
      m_taskIds.push_back(event.TaskId());
      m_untold.insert(event.TaskId());
    }
    if (event.IsEnd()) m_untold.erase(event.TaskId());
    if (event.type == GroupShareEventType::TaskComplete) OnComplete(event.data);
  }

  void OnComplete(const Bag& task) {
    if (task.GetEnum<DownloadType>("dwDownloadTaskTyep") == DownloadType::Folder) return;
    const fs::path local = PlainPath(task.GetString("localPath"));
    const SharedFile* shared = The<GroupSpace>().Find(kGroupUin, task.GetString("remotePath"));
    ASSERT_TRUE(shared) << local << " is not in the group";
    if (task.GetEnum<TaskType>("taskType") == TaskType::Download) {
      m_finished.emplace_back(local, m_originals.at(shared->id));
    } else {
      m_finished.emplace_back(The<FileStore>().PathOf(shared->hashes.sha1), local);
    }
    ExpectSameBytes(m_finished.back().first, m_finished.back().second);
  }

  static void ExpectSameBytes(const fs::path& file, const fs::path& original) {
    EXPECT_TRUE(HaveSameBytes(file, original)) << file << " is not " << original;
  }

  std::vector<fs::path> m_uploads;
  std::vector<SharedFile> m_downloads;
  std::map<CZQStringW, fs::path> m_originals;             // By file id.
  std::vector<std::pair<fs::path, fs::path>> m_finished;  // Each with its original.
  std::vector<DWORD> m_taskIds = {0};
  std::set<DWORD> m_untold;
};

TEST_F(RandomActionsTest, EveryFinishedFileIsRightAndNoTaskIsStuck) {
  ForEachSeed(kSeeds, [this] {
    Begin();
    for (int round = 0; round < kRounds; ++round) PlayRound();
    ExpectAllToArriveNow();
  });
}

}  // namespace
