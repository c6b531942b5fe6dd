// The fixture for one group's engine, called directly, against the development host's servers.
#pragma once

#include "devhost/libs/log.h"
#include "devhost/services/account.h"
#include "devhost/services/chats.h"
#include "devhost/services/reports.h"
#include "devhost/services/requests.h"
#include "devhost/services/transfer/group_space.h"
#include "devhost/services/transfer/resume_records.h"
#include "devhost/services/transfer/task_events.h"
#include "devhost/services/transfer/transfers.h"
#include "frame/hostsdk/timer.h"
#include "groupfile/transfer/task_manager.h"
#include "tests/support/hostsdk_test.h"

// Owns an engine and ticks it, as a group's handler does.
struct EngineOwner : CComObjectRoot, IUnknown {
  COM_MAP(IUnknown);

  static constexpr UINT kTickMs = 100;

  explicit EngineOwner(DWORD groupUin = kGroupUin, DWORD groupCode = kGroupCode) {
    engine.SetHandler(this);
    engine.SetGroup(groupUin, groupCode);
    timer.SetInterval(kTickMs);
  }
  void OnTick() { engine.OnTick(); }

  cTaskManager engine;
  Timer timer{1, this, &EngineOwner::OnTick};
};

class EngineTest : public HostSdkTest {
 protected:
  using Event = GroupShareEventType;
  using State = TaskState;

  static constexpr uint64_t kSize = 4000;
  // At this rate a file of kSize takes four seconds.
  static constexpr uint64_t kSlow = 1000;

  void OnLogIn() override {
    HostSdkTest::OnLogIn();
    m_owner = Make<EngineOwner>();
    create_directories(Path(L"in"));
  }
  void TearDown() override {
    m_owner.Reset();
    HostSdkTest::TearDown();
  }

  cTaskManager& Engine() const { return m_owner->engine; }

  // Each call gives other bytes.
  std::filesystem::path NewFile(const CZQStringW& name, uint64_t size = kSize) {
    ++m_seed;
    return WriteNoise(Path(L"out") / std::to_wstring(m_seed) / name.View(), size, m_seed);
  }
  SharedFile Share(const CZQStringW& name, SharedFile file = {}) {
    file.name = name;
    return The<GroupSpace>().Share(NewFile(L"shared"), file).value();
  }

  tagFileTask& Upload(const std::filesystem::path& file, const UploadOptions& options = {}) {
    Engine().AddUploadTasks(kGroupUin, {file.c_str()}, options);
    return *Engine().GetTask(file.c_str(), TaskType::Upload);
  }
  tagFileTask& Upload() { return Upload(NewFile(L"a.bin")); }

  // Into the folder "in".
  std::filesystem::path Target(const CZQStringW& name) const { return Path(L"in") / name.View(); }
  tagFileTask& Download(const SharedFile& file, const Bag& extra = {}) {
    return *Engine().AddNewDownLoadTask(kGroupUin, file.RemotePath(),
                                        L"OSRoot:\\" + CZQStringW(Target(file.name).c_str()),
                                        file.size, DownloadType::SingleFile, 0, L"", extra);
  }
  std::vector<CZQStringW> Received() const { return FilesUnder(Path(L"in")); }
  bool Arrived(const SharedFile& file, const CZQStringW& name = {}) const {
    return HaveSameBytes(The<FileStore>().PathOf(file.hashes.sha1),
                         Target(name.IsEmpty() ? file.name : name));
  }

  static void Reach(const tagFileTask& task, State state) {
    EXPECT_TRUE(The<Loop>().RunUntil([&] { return task.m_nTaskState == state; }))
        << "stuck in state " << static_cast<int>(task.m_nTaskState);
  }
  // Until the transfer, at the rate kSlow, is well under way.
  static void RunPartWay(const tagFileTask& task) {
    Reach(task, task.m_nTaskType == TaskType::Download ? State::Downloading : State::Uploading);
    The<Loop>().Advance(1500);
  }
  // Until no task is left, and then long enough for any to show that it is not quite dead.
  void Finish() const {
    EXPECT_TRUE(The<Loop>().RunUntil([&] { return Engine().GetTaskCount() == 0; }));
    The<Loop>().Advance(3 * EngineOwner::kTickMs);
  }

  // Without the state changes, of which there is one at every tick.
  static std::vector<Event> EventsOf(const tagFileTask& task) {
    std::vector<Event> events;
    for (const TaskEvent& event : The<TaskEvents>().history) {
      if (event.TaskId() == task.m_dwTaskId && event.type != Event::StateChange) {
        events.push_back(event.type);
      }
    }
    return events;
  }

  // The task has ended once: one last event, and one report unless it belongs to a folder.
  void ExpectEnd(const tagFileTask& task, int state, int detail = 0) {
    Finish();
    EXPECT_EQ(static_cast<int>(task.m_nTaskState), state);
    EXPECT_EQ(static_cast<int>(task.m_nErrorDetail), detail);
    const bool complete = state == 13 || state == 108;
    const auto events = EventsOf(task);
    EXPECT_EQ(std::ranges::count(events, Event::TaskComplete), complete ? 1 : 0);
    EXPECT_EQ(std::ranges::count(events, Event::TaskAbort), complete ? 0 : 1);
    if (task.m_nDownloadTaskType != DownloadType::SingleFile) return;
    const auto reports =
        TakeReports(task.m_nTaskType == TaskType::Download ? 0x80091A7 : 0x800907D);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0].values, ElementsAre(detail / 100, detail, 5));
  }

  // Each of these gives what has come since it was last called.
  static std::vector<DataReport> TakeReports(DWORD id) {
    const auto reports = The<Reports>().With(id);
    std::erase_if(The<Reports>().all, [id](const DataReport& report) { return report.id == id; });
    return reports;
  }
  static std::vector<CZQStringW> TakeErrors() { return std::exchange(The<Chats>().errors, {}); }
  // No text for a null key.
  static std::vector<CZQStringW> Errors(LPCWSTR key) {
    return key ? std::vector{Text(key)} : std::vector<CZQStringW>();
  }

  // Changes the server's next answer to the request "<name>_req".
  static void ChangeReply(const std::string& name, std::function<void(const Bag&)> change) {
    The<Requests>().Rewrite(name + "_req", [name, change](Bag& reply) {
      change(reply.GetBag((name + "_rsp").c_str()));
    });
  }
  static void EmptyReply(const std::string& kind) {
    The<Requests>().Rewrite(kind, [](Bag& reply) { reply = Bag::Create(); });
  }

  CComPtr<EngineOwner> m_owner;

 private:
  uint64_t m_seed = 0;
};
