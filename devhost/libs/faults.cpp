/*
 * Decides whether a host call fails on purpose, either by a count kept per name or by one
 * countdown over calls of any name. The environment and the tests fill both, under one lock.
 */
#include "devhost/libs/faults.h"

namespace devhost {

bool Fails(std::string_view call) {
  Faults& faults = The<Faults>();
  const std::scoped_lock lock(faults.m_lock);
  // After FailAfter(2) two calls see 2 and 1 and go on to the named faults; the third sees 0,
  // fails and ends the countdown.
  if (faults.m_countdown && (*faults.m_countdown)-- == 0) {
    faults.m_countdown.reset();
    faults.m_hit = call;
    return true;
  }
  const auto armed = faults.m_timesLeft.find(call);
  if (armed == faults.m_timesLeft.end() || armed->second == 0) return false;
  --armed->second;
  return true;
}

Faults::Faults() {
  wchar_t names[1024];
  const DWORD length = GetEnvironmentVariableW(L"STASHBAY_FAULTS", names, ARRAYSIZE(names));
  if (length == 0 || length >= ARRAYSIZE(names)) return;
  const std::string list = Util::Convert::Utf8FromWS(names);
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(',', start), list.size());
    // Empty names are skipped, so "a,,b" arms a and b.
    if (end > start) m_timesLeft[list.substr(start, end - start)] = kAlways;
    start = end + 1;
  }
}

void Faults::Fail(const std::string& call, size_t times) {
  const std::scoped_lock lock(m_lock);
  m_timesLeft[call] = times;
}

void Faults::FailAfter(size_t skipped) {
  const std::scoped_lock lock(m_lock);
  m_countdown = skipped;
  m_hit.reset();
}

std::optional<std::string> Faults::Hit() const {
  const std::scoped_lock lock(m_lock);
  return m_hit;
}

// The recorded hit stays, so it can still be read after this.
void Faults::Clear() {
  const std::scoped_lock lock(m_lock);
  m_timesLeft.clear();
  m_countdown.reset();
}

}  // namespace devhost
