#include "frame/hostsdk/posted_task.h"

#include "atl/no_throw.h"

namespace {

class RunnableMethod final : public Drusk::Task {
 public:
  explicit RunnableMethod(std::function<void()> work) : m_work(std::move(work)) {}

  void Run() override { NoThrow(m_work); }

 private:
  ATL::ModuleLock m_lock;  // The host's queue points into this DLL.
  std::function<void()> m_work;
};

void PostOrRun(Drusk::MessageLoop* loop, std::function<void()> work, int64_t delayMs) {
  if (!Util::Misc::IsInitAsyncMsgLoop() || !loop) return work();
  loop->PostDelayedTask(std::make_unique<RunnableMethod>(std::move(work)), delayMs);
}

}  // namespace

bool HasMainLoop() { return Util::Misc::IsInitAsyncMsgLoop() && Util::Misc::GetMainThreadLoop(); }

void PostToMainLoop(std::function<void()> work, int64_t delayMs) {
  PostOrRun(Util::Misc::GetMainThreadLoop(), std::move(work), delayMs);
}

void PostToLogicLoop(std::function<void()> work) {
  PostOrRun(Util::Misc::GetLogicThreadLoop(), std::move(work), 0);
}
