/*
 * Runs the main thread's loop, where window messages, posted tasks and timers get their turn in
 * each RunOnePass. RunUntil and RunUntilIdle repeat such passes and wait in between, on the real
 * clock or on a manual one that PassTimeUntil moves. Tasks may be posted from other threads, under
 * the lock; timers are changed without it, so they belong to the loop's thread. LogicThread works
 * through a queue of its own on a second thread and wakes the main loop after each task.
 */
#include "devhost/libs/loop.h"

#include <algorithm>
#include <ctime>

namespace devhost {
namespace {

// The longest that the loop sleeps before it looks at its caller's condition again.
constexpr uint64_t kLongestWait = 20;

class FunctionTask final : public Drusk::Task {
 public:
  explicit FunctionTask(std::function<void()> work) : m_work(std::move(work)) {}
  void Run() override { m_work(); }

 private:
  std::function<void()> m_work;
};

bool PumpWindowMessages() {
  bool any = false;
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); any = true) {
    DispatchMessageW(&message);
  }
  return any;
}

}  // namespace

Loop::Loop()
    : m_manual(Host::Current().Options().manualClock),
      m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Loop::~Loop() { CloseHandle(m_wake); }

uint64_t Loop::Now() const { return m_manual ? m_manualNow.load() : ::GetTickCount64(); }

void Loop::Post(std::function<void()> work, uint64_t delayMs) {
  PostDelayedTask(std::make_unique<FunctionTask>(std::move(work)), static_cast<int64_t>(delayMs));
}

void Loop::PostDelayedTask(std::unique_ptr<Drusk::Task> task, int64_t delayMs) {
  const std::scoped_lock lock(m_lock);
  // Ordered by due time, then by post number, so tasks due at the same moment run in the order
  // they were posted.
  m_tasks[{Now() + delayMs, m_posted++}] = std::move(task);
  if (GetCurrentThreadId() != m_threadId) SetEvent(m_wake);
}

std::shared_ptr<void> Loop::BeginBackgroundWork() {
  ++m_backgroundWork;
  // The pointer owns nothing: its deleter ends the work once the last copy is gone. The loop must
  // outlive it.
  return {this, [](Loop* loop) {
            --loop->m_backgroundWork;
            SetEvent(loop->m_wake);
          }};
}

bool Loop::RunUntil(const std::function<bool()>& done, uint64_t timeoutMs) {
  const uint64_t deadline = Now() + timeoutMs;
  while (!done()) {
    const bool ran = RunOnePass();
    // On the manual clock, a pass that ran something at the deadline is followed by another, for
    // work it posted for that same moment. On the real clock that could go on past the timeout.
    // The last pass may have met the condition, so it is asked once more.
    if (Now() >= deadline && !(ran && m_manual)) return done();
    if (!ran) PassTimeUntil(deadline);
  }
  return true;
}

void Loop::RunUntilIdle() {
  for (;;) {
    // Asked first: a logic task posts its result before it ends.
    const bool logicBusy = m_logic.IsBusy();
    if (RunOnePass()) continue;
    // Tasks and timers not yet due are left waiting, and background work isn't waited for.
    if (!logicBusy) return;
    Wait(kLongestWait);
  }
}

void Loop::Advance(uint64_t ms) {
  RunUntil([] { return false; }, ms);
  RunUntilIdle();
}

void Loop::HoldLogicThread(bool hold) { m_logic.Hold(hold); }

void Loop::SetTimer(IZQTimerCallback* callback, UINT id, UINT ms, bool repeats) {
  // Setting the same callback and id again replaces the timer. A period of 0 marks a single shot,
  // so a repeating timer gets at least 1 ms.
  m_timers[{callback, id}] = {callback, Now() + ms, repeats ? std::max(ms, 1u) : 0};
}

bool Loop::EraseTimer(IZQTimerCallback* callback, UINT id) {
  const auto first = m_timers.lower_bound({callback, id});
  const auto last = m_timers.upper_bound({callback, id == ZQTimer::kAllTimers ? UINT_MAX : id});
  const bool any = first != last;
  m_timers.erase(first, last);
  return any;
}

void Loop::Quit() {
  // Dropping a task can end its owner, which may post another.
  for (RunUntilIdle(); !m_tasks.empty(); RunUntilIdle()) std::exchange(m_tasks, {});
}

// Tasks that these post wait for the next pass, so that timers and the caller get their turn.
bool Loop::RunDueTasks() {
  std::unique_lock lock(m_lock);
  // With the time at 100 and 7 tasks posted so far, the task (100, 6) still runs, while (100, 7),
  // posted during this pass, waits.
  const std::pair firstTooLate(Now(), m_posted);
  bool any = false;
  while (!m_tasks.empty() && m_tasks.begin()->first < firstTooLate) {
    auto task = std::move(m_tasks.extract(m_tasks.begin()).mapped());
    // Both running and destroying a task may post another, which takes this lock.
    lock.unlock();
    task->Run();
    task.reset();
    any = true;
    lock.lock();
  }
  return any;
}

bool Loop::RunDueTimers() {
  // Callbacks may set or erase timers, so the keys are collected first and each is looked up again
  // before it fires.
  std::vector<decltype(m_timers)::key_type> due;
  for (const auto& [key, timer] : m_timers) {
    if (timer.due <= Now()) due.push_back(key);
  }
  for (const auto& key : due) {
    const auto entry = m_timers.find(key);
    if (entry == m_timers.end() || entry->second.due > Now()) continue;
    const Timer timer = entry->second;
    // Settled before the callback, which may then erase or replace its own timer. Counting from
    // now means that a late timer doesn't make up for missed periods.
    entry->second.due = Now() + timer.period;
    if (timer.period == 0) m_timers.erase(entry);
    timer.callback->OnTimer(key.second);
  }
  return !due.empty();
}

bool Loop::RunOnePass() {
  // Three separate statements, so that work of one kind doesn't keep the others from their turn.
  const bool messages = PumpWindowMessages();
  const bool tasks = RunDueTasks();
  const bool timers = RunDueTimers();
  return messages || tasks || timers;
}

uint64_t Loop::NextDue() {
  const std::scoped_lock lock(m_lock);
  uint64_t next = m_tasks.empty() ? UINT64_MAX : m_tasks.begin()->first.first;
  for (const auto& [key, timer] : m_timers) next = std::min(next, timer.due);
  return next;
}

void Loop::Wait(uint64_t ms) {
  // MWMO_INPUTAVAILABLE also ends the wait for input that was seen earlier but is still in the
  // queue.
  MsgWaitForMultipleObjectsEx(1, &m_wake, static_cast<DWORD>(std::min(ms, kLongestWait)),
                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Loop::PassTimeUntil(uint64_t limit) {
  // Both are asked before the queue, into which such work posts before it ends.
  const bool logicBusy = m_logic.IsBusy();
  const bool backgroundBusy = m_backgroundWork > 0;
  const uint64_t now = Now();
  // At 100, with a task due at 130 and the limit at 120, the gap is 20. Something overdue makes it
  // 0, not a wrapped difference.
  const uint64_t gap = std::max(std::min(NextDue(), limit), now) - now;
  // While the logic thread works, manual time stands still, so its result can't be overtaken by a
  // timeout.
  if (!m_manual || logicBusy) return Wait(gap);

  const uint64_t before = ::GetTickCount64();
  if (backgroundBusy) Wait(gap);
  // With nothing in the background, the clock jumps the whole gap at once. Otherwise it moves by
  // the real milliseconds waited, and never past the gap.
  m_manualNow += backgroundBusy ? std::min(gap, ::GetTickCount64() - before) : gap;
}

Loop::LogicThread::~LogicThread() {
  {
    const std::scoped_lock lock(m_lock);
    m_quitting = true;
  }
  m_changed.notify_all();
  // A running task is finished first; those still queued are destroyed unrun.
  if (m_thread.joinable()) m_thread.join();
}

// The delay is ignored: tasks run in the order posted. The first one starts the thread.
void Loop::LogicThread::PostDelayedTask(std::unique_ptr<Drusk::Task> task, int64_t) {
  const std::scoped_lock lock(m_lock);
  m_tasks.push_back(std::move(task));
  if (!m_thread.joinable()) m_thread = std::thread(&LogicThread::Run, this);
  m_changed.notify_all();
}

void Loop::LogicThread::Hold(bool hold) {
  const std::scoped_lock lock(m_lock);
  m_held = hold;
  m_changed.notify_all();
}

bool Loop::LogicThread::IsBusy() {
  const std::scoped_lock lock(m_lock);
  // Held tasks don't count, or RunUntilIdle would wait for them without end.
  return m_running || (!m_held && !m_tasks.empty());
}

void Loop::LogicThread::Run() {
  std::unique_lock lock(m_lock);
  for (;;) {
    m_changed.wait(lock, [this] { return m_quitting || (!m_held && !m_tasks.empty()); });
    if (m_quitting) return;
    auto task = std::move(m_tasks.front());
    m_tasks.pop_front();
    // Set under the same lock as the pop, so that IsBusy can't see an empty queue and no running
    // task in between. It is cleared only once the task is destroyed.
    m_running = true;
    lock.unlock();
    task->Run();
    task.reset();
    lock.lock();
    m_running = false;
    SetEvent(m_main.m_wake);
  }
}

}  // namespace devhost

using devhost::Loop;
using devhost::The;

BOOL Util::Misc::IsInitAsyncMsgLoop() { return The<Loop>().IsAvailable(); }

Drusk::MessageLoop* Util::Misc::GetMainThreadLoop() {
  return IsInitAsyncMsgLoop() ? &The<Loop>() : nullptr;
}

Drusk::MessageLoop* Util::Misc::GetLogicThreadLoop() {
  return IsInitAsyncMsgLoop() ? &The<Loop>().LogicLoop() : nullptr;
}

// This host keeps no record of how long tasks take.
DWORD Util::Misc::LogTaskStart(LPCWSTR) { return 0; }

void Util::Misc::LogTaskEnd(DWORD) {}

BOOL ZQTimer::SetTimeout(UINT ms, IZQTimerCallback* callback, UINT id) {
  if (callback) The<Loop>().SetTimer(callback, id, ms, false);
  return callback != nullptr;
}

BOOL ZQTimer::SetInterval(UINT ms, IZQTimerCallback* callback, UINT id) {
  if (callback) The<Loop>().SetTimer(callback, id, ms, true);
  return callback != nullptr;
}

BOOL ZQTimer::EraseTimerCallback(IZQTimerCallback* callback, UINT id) {
  return The<Loop>().EraseTimer(callback, id);
}

BOOL ZQTimer::SetAsyncCallback(IZQAsyncCallback* callback, UINT id) {
  // The captured pointer keeps the callback alive until the task has run or been dropped.
  if (callback) The<Loop>().Post([held = CComPtr(callback), id] { held->OnAsyncCall(id); });
  return callback != nullptr;
}

uint64_t Util::Time::GetTickCount64() { return The<Loop>().Now(); }

int64_t Util::Time::GetRegulatedTime() {
  if (!devhost::Host::Current().Options().manualClock) return _time64(nullptr);
  constexpr int64_t kManualEpoch = 1'800'000'000;
  // Whole seconds only: 2500 ms on the manual clock give 1800000002.
  return kManualEpoch + static_cast<int64_t>(GetTickCount64() / 1000);
}
