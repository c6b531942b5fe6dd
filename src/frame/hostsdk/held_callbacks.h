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
  // Runs `start`, which gives the caller the id, then the callbacks held back inside it.
  template <class Start>
  auto AroundStart(Start start) {
    auto outer = std::exchange(m_held, std::vector<std::function<void()>>());
    auto result = start();
    const auto held = std::exchange(m_held, std::move(outer));
    for (const auto& call : *held) call();
    return result;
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
