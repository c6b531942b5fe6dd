/*
 * Runs posted work one item at a time, in order of due time, on a thread that the first Post
 * starts. The lock guards the queue and the flags but is released while work runs, so work may
 * itself call Post or Hold. Stop joins the thread, so work must not call it.
 */
#include "devhost/services/cloud_sdk/sdk_thread.h"

#include "devhost/libs/loop.h"

namespace devhost {

void SdkThread::Post(std::function<void()> work, uint64_t delayMs) {
  const std::scoped_lock lock(m_lock);
  if (m_stopped) return;
  m_work.emplace(Clock::now() + std::chrono::milliseconds(delayMs),
                 [work = std::move(work), busy = The<Loop>().BeginBackgroundWork()] { work(); });
  if (!m_thread.joinable()) m_thread = std::thread(&SdkThread::Run, this);
  m_changed.notify_all();
}

void SdkThread::Hold(bool hold) {
  const std::scoped_lock lock(m_lock);
  m_held = hold;
  m_changed.notify_all();
}

void SdkThread::Stop() {
  {
    const std::scoped_lock lock(m_lock);
    m_stopped = true;
    m_changed.notify_all();
  }
  if (m_thread.joinable()) m_thread.join();
  m_work.clear();
}

void SdkThread::Run() {
  std::unique_lock lock(m_lock);
  while (!m_stopped) {
    if (m_held || m_work.empty()) {
      m_changed.wait(lock);
    } else if (const auto due = m_work.begin()->first; due > Clock::now()) {
      m_changed.wait_until(lock, due);
    } else {
      auto next = m_work.extract(m_work.begin());
      lock.unlock();
      // The function is moved out, run and destroyed in this statement, so its captures are
      // released before the lock is taken again.
      std::exchange(next.mapped(), {})();
      lock.lock();
    }
  }
}

}  // namespace devhost
