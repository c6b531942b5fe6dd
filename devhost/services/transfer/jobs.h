// What hashing, uploading and downloading share: a job works through a file, a chunk at each turn
// of the main loop.
#pragma once

#include <deque>
#include <optional>
#include <span>

#include "devhost/host.h"
#include "host/bag.h"

namespace devhost {

// How a job, or one try of it, ended.
struct Outcome {
  template <class Result>
  Outcome(Result code, Bag details = {}) : result(static_cast<int>(code)), info(details) {}

  int result;
  Bag info;  // Members for the sink's information bag.
};

// A failure that a test has planned, for whichever job gets that far first.
struct Mishap {
  Outcome outcome;
  uint64_t afterBytes = 0;
  bool oneTryOnly = false;  // The job then goes on.
};

class Job {
 public:
  virtual ~Job() = default;

  // Both give an outcome only when they fail. Open sets `size` and `position`.
  virtual std::optional<Outcome> Open() = 0;
  // Deals with the next `buffer.size()` bytes.
  virtual std::optional<Outcome> Move(std::span<char> buffer) = 0;
  // After the last byte.
  virtual Outcome Finish() = 0;
  // Lets go of the files.
  virtual void Close() = 0;

  virtual void TellStart() {}
  virtual void TellProgress() = 0;
  virtual void TellTryFailed(const Outcome&) {}
  virtual void TellEnd(const Outcome& outcome) = 0;

  DWORD ElapsedMs() const;

  DWORD id = 0;
  uint64_t size = 0;
  uint64_t position = 0;
  uint64_t startPosition = 0;
  uint64_t startTime = 0;
};

class HOST_API Jobs {
 public:
  size_t Running() const { return m_jobs.size(); }

  // Bytes a second for each job; 0 for no limit. Without one, a job takes no time on a manual
  // clock.
  uint64_t rate = 0;
  // The job runs to its end inside the call that starts it, as a host may do. Only without a rate.
  bool withinCall = false;
  // With it, the id is written only after the callbacks, as the call returns.
  bool idAfterCall = false;
  std::deque<Mishap> mishaps;
  // What each job was started with. Its file is under "path".
  std::vector<Bag> started;
  uint64_t bytesMoved = 0;

 protected:
  HRESULT Begin(std::shared_ptr<Job> job, LPCWSTR path, const Bag& request, DWORD* id);
  HRESULT Cancel(DWORD id);
  void CancelAll();

 private:
  using Step = void (Jobs::*)(Job&);

  void Schedule(const Job& job, Step step, uint64_t delayMs);
  void Open(Job& job);
  void Continue(Job& job);
  void MoveChunk(Job& job);
  void End(Job& job, const Outcome& outcome);
  size_t ChunkSize(const Job& job) const;

  std::map<DWORD, std::shared_ptr<Job>> m_jobs;
  DWORD m_lastId = 0;
  std::vector<char> m_buffer;
};

}  // namespace devhost
