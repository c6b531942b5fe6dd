// Failures that a test switches on. Each host call that can fail asks Fails("area.call") first.
#pragma once

#include <mutex>
#include <optional>

#include "devhost/host.h"

namespace devhost {

// For any thread.
HOST_API bool Fails(std::string_view call);

class HOST_API Faults : public Service<> {
 public:
  static constexpr size_t kAlways = SIZE_MAX;

  // The calls named in the environment's STASHBAY_FAULTS, separated by commas, always fail: so a
  // test of the console program switches them on.
  Faults();

  // Fails the next `times` calls of that name.
  void Fail(const std::string& call, size_t times = kAlways);
  // Fails the one call, whatever its name, that comes after `skipped` others.
  void FailAfter(size_t skipped);
  // The name of the call that FailAfter hit, once it has.
  std::optional<std::string> Hit() const;
  void Clear();

 private:
  friend bool Fails(std::string_view call);

  mutable std::mutex m_lock;
  std::map<std::string, size_t, std::less<>> m_timesLeft;
  std::optional<size_t> m_countdown;
  std::optional<std::string> m_hit;
};

}  // namespace devhost
