#include "downloads/speed_info.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

constexpr size_t kMostSamples = 6;
// The client's total is only its low 32 bits, so a count that reaches it shows no end.
constexpr float kMostPercentOfTheClientsTotal = 99.9f;

}  // namespace

void SpeedInfo::Start(DWORD done, DWORD tick) {
  m_u64LastDone = done;
  m_dwLastTick = tick;
  m_lstSamples.clear();
}

uint64_t SpeedInfo::Widen(DWORD done) const {
  const int64_t grown = static_cast<int32_t>(done - static_cast<DWORD>(m_u64LastDone));
  return grown < 0 && static_cast<uint64_t>(-grown) > m_u64LastDone ? done : m_u64LastDone + grown;
}

int SpeedInfo::Sample(DWORD done, DWORD tick) {
  const uint64_t now = Widen(done);
  if (now <= m_u64LastDone) return 0;

  // Bytes that came within one tick count towards the next sample.
  if (const DWORD elapsedMs = tick - m_dwLastTick; elapsedMs > 0) {
    const float grown = static_cast<float>(now - m_u64LastDone);
    const float sample = grown / static_cast<float>(elapsedMs) * 1000;
    m_lstSamples.push_back(static_cast<int>(std::min<double>(sample, INT_MAX)));
    if (m_lstSamples.size() > kMostSamples) m_lstSamples.pop_front();
    m_u64LastDone = now;
    m_dwLastTick = tick;
  }
  if (m_lstSamples.empty()) return 0;
  const int64_t sum = std::accumulate(m_lstSamples.begin(), m_lstSamples.end(), int64_t{0});
  return static_cast<int>(sum / std::ssize(m_lstSamples));
}

float SpeedInfo::Percent(DWORD done, DWORD clientTotal) const {
  const uint64_t total = m_u64Total ? m_u64Total : clientTotal;
  const float percent =
      total ? static_cast<float>(Widen(done)) * 100 / static_cast<float>(total) : 0;
  return std::clamp(percent, 0.0f, m_u64Total ? 100.0f : kMostPercentOfTheClientsTotal);
}
