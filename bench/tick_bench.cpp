#include "bench/benchmarks.h"
#include "devhost/libs/loop.h"
#include "devhost/services/transfer/group_space.h"
#include "devhost/services/transfer/transfers.h"
#include "host/group_share.h"

namespace bench {
namespace {

using namespace devhost;

constexpr uint64_t kTickMs = 100;
constexpr int kTicksPerByte = 10;
constexpr int kRounds = 20;

// At a byte a second, so that they all stay running.
void StartDownloads(size_t count, const std::filesystem::path& source) {
  The<Downloader>().rate = 1;
  for (size_t i = 0; i < count; ++i) {
    const auto file = The<GroupSpace>().Share(source, {.name = std::to_wstring(i)}).value();
    Util::GroupShare::DownloadFile(kGroupUin, file.RemotePath(), file.name, file.size, TRUE);
  }
  Require(The<Loop>().RunUntil([count] { return The<Downloader>().bytesMoved == count; }),
          L"the downloads did not start");
  The<Loop>().RunUntilIdle();
}

// Only the ticks between two bytes are timed: in those the downloader does nothing.
double SecondsPerTaskAndTick(size_t tasks) {
  constexpr int kTimedTicks = kTicksPerByte - 1;
  const TempFolder home;
  double least = std::numeric_limits<double>::infinity();
  RunClient({.home = home.Path(), .manualClock = true}, [&] {
    StartDownloads(tasks, WriteNoise(home.Path() / L"source", kKiB));
    for (int round = 0; round < kRounds; ++round) {
      least = std::min(least, Seconds([] { The<Loop>().Advance(kTimedTicks * kTickMs); }));
      The<Loop>().Advance(kTickMs);
    }
    Require(The<Downloader>().Running() == tasks, L"a download ended early");
  });
  return least / kTimedTicks / static_cast<double>(tasks);
}

}  // namespace

double TickBenchmark() {
  return Ratio(
      2, [] { return SecondsPerTaskAndTick(1000); }, [] { return SecondsPerTaskAndTick(100); });
}

}  // namespace bench
