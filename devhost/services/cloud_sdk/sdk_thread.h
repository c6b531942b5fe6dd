// The thread on which one of the cloud SDK's objects works and notifies.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "devhost/host.h"

namespace devhost {

class HOST_API SdkThread {
 public:
  ~SdkThread() { Stop(); }

  // For any thread. The delay is in real time.
  void Post(std::function<void()> work, uint64_t delayMs = 0);
  // While held, it starts nothing.
  void Hold(bool hold);
  // Drops what waits, and all that is posted later.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;

  void Run();

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::multimap<Clock::time_point, std::function<void()>> m_work;
  bool m_held = false;
  bool m_stopped = false;
  std::thread m_thread;
};

// What the SDK's two objects share: the thread, and the one target that they notify on it.
template <class Sdk, class Notify>
class SdkObject : public Service<Sdk> {
 public:
  SdkThread thread;

  STDMETHODIMP SetNotifyTarget(IUnknown* target) override {
    const std::scoped_lock lock(m_targetLock);
    m_target = Query<Notify>(target);
    return m_target || !target ? S_OK : E_NOINTERFACE;
  }

  // Notifies the target from the thread.
  template <class Event, class... Args>
  void TellLater(Event event, Args... args) {
    thread.Post([=, this] { Tell(event, args...); });
  }

  void Stop() override {
    thread.Stop();
    SetNotifyTarget(nullptr);
  }

 protected:
  // The same, for work that runs there already.
  template <class Event, class... Args>
  void Tell(Event event, const Args&... args) {
    std::unique_lock lock(m_targetLock);
    const CComPtr<Notify> target = m_target;
    lock.unlock();
    if (target) (target.Get()->*event)(args...);
  }

 private:
  std::mutex m_targetLock;
  CComPtr<Notify> m_target;
};

}  // namespace devhost
