/*
 * Drives each job as a chain of steps on the main loop. Begin lists the job and schedules Open;
 * Continue and MoveChunk then take turns until the last byte, a failure or a planned mishap leads
 * to End. A step looks its job up by id, so taking the job out of m_jobs is enough to stop the
 * chain.
 */
#include "devhost/services/transfer/jobs.h"

#include <algorithm>

#include "devhost/libs/loop.h"

namespace devhost {
namespace {

constexpr uint64_t kLargestChunk = 1 << 20;
constexpr uint64_t kChunksPerSecond = 20;  // Under a limited rate.

}  // namespace

DWORD Job::ElapsedMs() const { return static_cast<DWORD>(The<Loop>().Now() - startTime); }

HRESULT Jobs::Begin(std::shared_ptr<Job> job, LPCWSTR path, const Bag& request, DWORD* id) {
  if (!id) return E_POINTER;
  const DWORD newId = job->id = ++m_lastId;
  if (!idAfterCall) *id = newId;
  job->startTime = The<Loop>().Now();
  started.push_back(request.Clone().Set("path", path));
  const Job& listed = *(m_jobs[newId] = std::move(job));
  Schedule(listed, &Jobs::Open, 0);
  *id = newId;
  return S_OK;
}

HRESULT Jobs::Cancel(DWORD id) {
  const auto running = m_jobs.extract(id);
  if (!running) return E_INVALIDARG;
  // The sink is told nothing here. A step that is still posted finds no entry and does nothing.
  running.mapped()->Close();
  return S_OK;
}

void Jobs::CancelAll() {
  while (!m_jobs.empty()) Cancel(m_jobs.begin()->first);
}

// The job is held over the step, because its sink may cancel it.
void Jobs::Schedule(const Job& job, Step step, uint64_t delayMs) {
  const auto run = [this, id = job.id, step] {
    if (m_jobs.contains(id)) (this->*step)(*std::shared_ptr(m_jobs[id]));
  };
  if (withinCall) return run();
  The<Loop>().Post(run, delayMs);
}

void Jobs::Open(Job& job) {
  if (const auto failure = job.Open()) return End(job, *failure);
  job.startPosition = job.position;
  job.TellStart();
  Schedule(job, &Jobs::Continue, 0);
}

void Jobs::Continue(Job& job) {
  // Checked before the end of the file, so a mishap planned at exactly the job's size still
  // strikes ahead of Finish.
  if (!mishaps.empty() && job.position >= mishaps.front().afterBytes) {
    const Mishap mishap = mishaps.front();
    mishaps.pop_front();
    if (!mishap.oneTryOnly) return End(job, mishap.outcome);
    job.TellTryFailed(mishap.outcome);
    return Schedule(job, &Jobs::Continue, 0);
  }
  if (job.position == job.size) return End(job, job.Finish());
  // The wait comes before the chunk it pays for: at a rate of 1,000,000 a chunk is 50,000 bytes
  // and waits 50 ms.
  Schedule(job, &Jobs::MoveChunk, rate == 0 ? 0 : ChunkSize(job) * uint64_t{1000} / rate);
}

void Jobs::MoveChunk(Job& job) {
  const size_t chunk = ChunkSize(job);
  if (m_buffer.size() < chunk) m_buffer.resize(chunk);
  if (const auto failure = job.Move({m_buffer.data(), chunk})) return End(job, *failure);
  job.position += chunk;
  bytesMoved += chunk;
  job.TellProgress();
  Schedule(job, &Jobs::Continue, 0);
}

void Jobs::End(Job& job, const Outcome& outcome) {
  // Comes first, so that the files are closed and the job is off the list when the sink hears of
  // the end.
  Cancel(job.id);
  job.TellEnd(outcome);
}

size_t Jobs::ChunkSize(const Job& job) const {
  uint64_t chunk = std::min(job.size - job.position, kLargestChunk);
  // At least one byte, or a rate below 20 would give empty chunks and the job would stand still.
  if (rate != 0) chunk = std::min(chunk, std::max<uint64_t>(rate / kChunksPerSecond, 1));
  // Ends the chunk where the mishap is due: at position 900 with a mishap after 1000, at most 100
  // bytes move.
  if (!mishaps.empty() && mishaps.front().afterBytes > job.position) {
    chunk = std::min(chunk, mishaps.front().afterBytes - job.position);
  }
  return static_cast<size_t>(chunk);
}

}  // namespace devhost
