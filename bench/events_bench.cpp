// Every control hears every task event, so an event's cost grows with the chat. It must not grow
// faster than the chat does.
#include "bench/benchmarks.h"
#include "devhost/app/message_card.h"
#include "host/file_task.h"

namespace bench {
namespace {

using namespace devhost;

constexpr DWORD kLongChat = 2000;
constexpr DWORD kShortChat = 100;
constexpr DWORD kEvents = 500;
constexpr int kRounds = 3;

// Each file's control is given a download of its own.
std::vector<tagFileTask> FillChat(DWORD controls) {
  The<Chats>().Open();
  std::vector<tagFileTask> tasks(controls);
  DWORD id = 0;
  for (tagFileTask& task : tasks) {
    const SharedFile file{
        .name = L"notes.bin", .id = GroupSpace::NewId(), .size = kMiB, .random = ++id};
    The<Messages>().Receive(file);
    task.m_dwTaskId = id;
    task.m_dwGroupUin = kGroupUin;
    task.m_strRemotePath = file.RemotePath();
    task.m_u64FileSize = file.size;
    Util::GroupShare::NotifyTaskEvent(kGroupUin, GroupShareEventType::NewTask, task);
    task.m_nTaskState = TaskState::Downloading;
    task.m_u64TransferredSize = file.size / 2;
  }
  return tasks;
}

double SecondsPerControl(DWORD controls) {
  const TempFolder home;
  double seconds = 0;
  RunClient({.home = home.Path(), .manualClock = true}, [&] {
    const std::vector<tagFileTask> tasks = FillChat(controls);
    seconds = Seconds([&] {
      for (DWORD event = 1; event <= kEvents; ++event) {
        const tagFileTask& task = tasks[(event * controls - 1) / kEvents];
        Util::GroupShare::NotifyTaskEvent(kGroupUin, GroupShareEventType::StateChange, task);
      }
    });
    Require(MessageCard(&The<Messages>().all.back()).Percent() == 50,
            L"the last control did not get its event");
  });
  return seconds / controls;
}

}  // namespace

double EventsBenchmark() {
  return Ratio(
      kRounds, [] { return SecondsPerControl(kLongChat); },
      [] { return SecondsPerControl(kShortChat); });
}

}  // namespace bench
