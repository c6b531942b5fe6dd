// Work for later, on the host's main loop, that an owner can revoke.
#pragma once

#include <memory>
#include <mutex>

#include "frame/hostsdk/handler.h"
#include "host/loop.h"
#include "host/strings.h"

// Refers to an object without keeping it alive. It may be copied and carried on any thread; what
// Get() returns may be used only on the thread that would revoke it.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::weak_ptr<void> flag, T* object) : m_flag(std::move(flag)), m_object(object) {}

  T* Get() const { return m_flag.expired() ? nullptr : m_object; }

 private:
  std::weak_ptr<void> m_flag;
  T* m_object = nullptr;
};

// Both run `work` at once when the host has no such loop. For any thread.
void PostToMainLoop(std::function<void()> work, int64_t delayMs = 0);
// Whether PostToMainLoop would post rather than run.
bool HasMainLoop();
// The work must carry copies of all that it uses.
void PostToLogicLoop(std::function<void()> work);

namespace Drusk {

// A member of its owner. A waiting task holds an owner that is a COM object; for any other owner it
// becomes a no-op when the factory dies. Without a loop the method is called at once, but not after
// RevokeAll until a new weak reference is taken.
template <class Owner>
class ScopedRunnableMethodFactory {
 public:
  explicit ScopedRunnableMethodFactory(Owner* owner) : m_owner(owner) {}

  // Calls (owner->*method)(args...) later, with copies of the arguments.
  template <class Method, class... Args>
  void Post(Method method, Args... args) {
    PostDelayed(0, method, std::move(args)...);
  }

  template <class Method, class... Args>
  void PostDelayed(int64_t delayMs, Method method, Args... args) {
    static_assert(((!std::is_pointer_v<Args>)&&...), "a task must own its arguments");
    if (!HasMainLoop()) return CallNow(method, args...);
    PostToMainLoop(
        [weak = GetOwnerWeakRef(), hold = ATL::KeepAlive(m_owner), method, args...] {
          if (Owner* owner = weak.Get()) RunLogged(owner, method, args...);
        },
        delayMs);
  }

  WeakRef<Owner> GetOwnerWeakRef() {
    const std::scoped_lock lock(m_lock);
    if (!m_flag) m_flag = std::make_shared<char>();
    m_revoked = false;
    return {m_flag, m_owner};
  }

  // Ends every waiting task and weak reference. Later ones are not affected.
  void RevokeAll() {
    const std::scoped_lock lock(m_lock);
    m_flag.reset();
    m_revoked = true;
  }

 private:
  // No task, so nothing for the host's task log.
  template <class Method, class... Args>
  void CallNow(Method method, const Args&... args) {
    if (IsRevoked()) return;
    const auto hold = ATL::KeepAlive(m_owner);
    std::invoke(method, m_owner, args...);
  }
  bool IsRevoked() {
    const std::scoped_lock lock(m_lock);
    return m_revoked;
  }

  template <class Method, class... Args>
  static void RunLogged(Owner* owner, Method method, const Args&... args) {
    const void* address = nullptr;
    memcpy(&address, &method, sizeof address);
    const DWORD token = Util::Misc::LogTaskStart(CZQStringW::Format(L"%p", address));
    std::invoke(method, owner, args...);
    Util::Misc::LogTaskEnd(token);
  }

  std::mutex m_lock;
  std::shared_ptr<void> m_flag;
  bool m_revoked = false;
  Owner* const m_owner;
};

}  // namespace Drusk
