// A host may call back inside the call that starts a piece of work, before the caller has the id
// that the callbacks carry. Such callbacks are held back, and made again once the call has
// returned.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class HeldCallbacks {
 public:
  // Runs `start`, which gives the caller the id and returns whether the work started, then the
  // callbacks held back inside it. Work that did not start tells nothing.
  template <class Start>
  bool AroundStart(Start start) {
    auto outer = std::exchange(m_held, std::vector<std::function<void()>>());
    const bool started = start();
    const auto held = std::exchange(m_held, std::move(outer));
    if (started) {
      for (const auto& call : *held) call();
    }
    return started;
  }

  // For a callback whose id is unknown. False outside a start: then the callback came too late.
  bool HoldBack(std::function<void()> call) {
    if (!m_held) return false;
    m_held->push_back(std::move(call));
    return true;
  }

 private:
  std::optional<std::vector<std::function<void()>>> m_held;
};
