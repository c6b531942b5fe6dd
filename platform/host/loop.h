// The host's message loops, timers and clock.
#pragma once

#include <memory>

#include "host/api.h"

namespace Drusk {

class Task {
 public:
  virtual ~Task() = default;
  virtual void Run() = 0;
};

// Takes tasks from any thread and runs them in order on its own.
class MessageLoop {
 public:
  virtual void PostDelayedTask(std::unique_ptr<Task> task, int64_t delayMs) = 0;
  void PostTask(std::unique_ptr<Task> task) { PostDelayedTask(std::move(task), 0); }

 protected:
  ~MessageLoop() = default;
};

}  // namespace Drusk

namespace Util::Misc {

HOST_API BOOL IsInitAsyncMsgLoop();
// Both are null while the host has no message loops.
HOST_API Drusk::MessageLoop* GetMainThreadLoop();
HOST_API Drusk::MessageLoop* GetLogicThreadLoop();

// Brackets a task in the host's own diagnostics.
HOST_API DWORD LogTaskStart(LPCWSTR name);
HOST_API void LogTaskEnd(DWORD token);

}  // namespace Util::Misc

struct IZQTimerCallback : IUnknown {
  STDMETHOD(OnTimer)(UINT id) PURE;
};
DECLARE_IID(IZQTimerCallback, "0AB2C872-5004-4948-83F6-B1D965D446F4");

struct IZQAsyncCallback : IUnknown {
  STDMETHOD(OnAsyncCall)(UINT id) PURE;
};
DECLARE_IID(IZQAsyncCallback, "8E4C17D3-B625-4A90-8D5B-F2730A6C91E4");

// A timer's id is local to its callback. Timers belong to the UI thread.
namespace ZQTimer {

inline constexpr UINT kAllTimers = 0;

HOST_API BOOL SetTimeout(UINT ms, IZQTimerCallback* callback, UINT id);
HOST_API BOOL SetInterval(UINT ms, IZQTimerCallback* callback, UINT id);
HOST_API BOOL EraseTimerCallback(IZQTimerCallback* callback, UINT id);
// Calls back once on the main loop, never inside this call. For any thread.
HOST_API BOOL SetAsyncCallback(IZQAsyncCallback* callback, UINT id);

}  // namespace ZQTimer

namespace Util::Time {

// The clock that the timers run on, in milliseconds.
HOST_API uint64_t GetTickCount64();
// The server's time, in seconds since 1970.
HOST_API int64_t GetRegulatedTime();

}  // namespace Util::Time
