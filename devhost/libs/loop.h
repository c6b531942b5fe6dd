// The main loop with its clock and timers, and the logic thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "devhost/host.h"
#include "host/loop.h"

namespace devhost {

// With a manual clock, time jumps to whatever is due next once nothing else is left to do.
class HOST_API Loop : public Service<>, public Drusk::MessageLoop {
 public:
  static constexpr uint64_t kPatience = 60'000;
  static constexpr uint64_t kForever = UINT64_MAX / 2;

  Loop();
  ~Loop() override;

  // These three are for any thread.
  uint64_t Now() const;
  void Post(std::function<void()> work, uint64_t delayMs = 0);
  void PostDelayedTask(std::unique_ptr<Drusk::Task> task, int64_t delayMs) override;

  // Work on another thread holds one of these until it has posted its result. Meanwhile a manual
  // clock goes no faster than the real one.
  [[nodiscard]] std::shared_ptr<void> BeginBackgroundWork();

  // These may be nested, as a modal box nests them. RunUntil is false when the time ran out.
  bool RunUntil(const std::function<bool()>& done, uint64_t timeoutMs = kPatience);
  void RunUntilIdle();  // Until neither loop has a task that is due.
  void Advance(uint64_t ms);

  // While held, the logic thread starts no task.
  void HoldLogicThread(bool hold);
  // A host without message loops: the plug-in is then told that there are none.
  void SetAvailable(bool available) { m_available = available; }
  bool IsAvailable() const { return m_available; }
  Drusk::MessageLoop& LogicLoop() { return m_logic; }

  void SetTimer(IZQTimerCallback* callback, UINT id, UINT ms, bool repeats);
  bool EraseTimer(IZQTimerCallback* callback, UINT id);

  // The steps of the host's shutdown. Quit runs what is due and drops what is not; ClearTimers
  // returns how many were set.
  void Stop() override { HoldLogicThread(false); }
  void Quit();
  size_t ClearTimers() { return std::exchange(m_timers, {}).size(); }

 private:
  class LogicThread final : public Drusk::MessageLoop {
   public:
    explicit LogicThread(Loop& main) : m_main(main) {}
    ~LogicThread();

    // The delay is not kept: nobody asks for one here.
    void PostDelayedTask(std::unique_ptr<Drusk::Task> task, int64_t) override;
    void Hold(bool hold);
    bool IsBusy();

   private:
    void Run();

    Loop& m_main;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Drusk::Task>> m_tasks;
    bool m_running = false;
    bool m_held = false;
    bool m_quitting = false;
    std::thread m_thread;
  };

  struct Timer {
    CComPtr<IZQTimerCallback> callback;
    uint64_t due;
    UINT period;  // 0 for a time-out.
  };

  bool RunDueTasks();
  bool RunDueTimers();
  bool RunOnePass();
  uint64_t NextDue();
  void Wait(uint64_t ms);
  void PassTimeUntil(uint64_t limit);

  const bool m_manual;
  const DWORD m_threadId = GetCurrentThreadId();
  const HANDLE m_wake;
  std::atomic<uint64_t> m_manualNow = 1000;
  std::atomic<int> m_backgroundWork = 0;
  std::atomic<bool> m_available = true;

  std::mutex m_lock;
  uint64_t m_posted = 0;
  // By due time, then by order of posting.
  std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<Drusk::Task>> m_tasks;

  std::map<std::pair<IZQTimerCallback*, UINT>, Timer> m_timers;
  LogicThread m_logic{*this};
};

}  // namespace devhost
