// The speed and percent of one HTTP transfer, from the client's 32-bit byte counts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>

class SpeedInfo {
 public:
  // `total` is the size that the request gave; 0 when it gave none.
  SpeedInfo(uint64_t total, DWORD tick) : m_u64Total(total), m_dwLastTick(tick) {}

  // Where the client's counting begins: 0, or the bytes that a resumed transfer had already.
  void Start(DWORD done, DWORD tick);
  // Bytes a second, as the mean of the last few samples. 0 while the count does not grow.
  int Sample(DWORD done, DWORD tick);
  // Within 0 and 100, whatever the sizes. From the client's total, below 100: only the end of the
  // download shows the file whole.
  float Percent(DWORD done, DWORD clientTotal) const;

 private:
  // The client's count, which wraps at 4 GiB, read as one that goes on past it.
  uint64_t Widen(DWORD done) const;

  uint64_t m_u64LastDone = 0;
  uint64_t m_u64Total;
  DWORD m_dwLastTick;
  std::deque<int> m_lstSamples;
};
