#include "downloads/speed_info.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

constexpr size_t kMostSamples = 6;

}  // namespace

int SpeedInfo::Sample(DWORD done, DWORD tick) {
  const auto grown = static_cast<int32_t>(done - m_u64LastDone);
  if (grown <= 0) return 0;

  // Bytes that came within one tick count towards the next sample.
  if (const DWORD elapsedMs = tick - m_dwLastTick; elapsedMs > 0) {
    const float sample = static_cast<float>(grown) / static_cast<float>(elapsedMs) * 1000;
    m_lstSamples.push_back(static_cast<int>(std::min<double>(sample, INT_MAX)));
    if (m_lstSamples.size() > kMostSamples) m_lstSamples.pop_front();
    m_u64LastDone = done;
    m_dwLastTick = tick;
  }
  if (m_lstSamples.empty()) return 0;
  const int64_t sum = std::accumulate(m_lstSamples.begin(), m_lstSamples.end(), int64_t{0});
  return static_cast<int>(sum / std::ssize(m_lstSamples));
}

float SpeedInfo::Percent(DWORD done, DWORD clientTotal) const {
  const uint64_t total = m_u64Total ? m_u64Total : clientTotal;
  return total ? static_cast<float>(done) * 100 / static_cast<float>(total) : 0;
}
