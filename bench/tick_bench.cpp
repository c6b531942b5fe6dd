#include "bench/benchmarks.h"
#include "devhost/libs/loop.h"
#include "devhost/services/transfer/group_space.h"
#include "devhost/services/transfer/transfers.h"
#include "host/group_share.h"

namespace bench {
namespace {

using namespace devhost;

constexpr uint64_t kTickMs = 100;
constexpr int kTicks = 200;
constexpr int kMostOpenFiles = 2048;  // The host's downloader holds two for each transfer.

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

// The cheapest tick is one between two bytes, in which the downloader does nothing.
double SecondsPerTaskAndTick(size_t tasks) {
  const TempFolder home;
  double least = std::numeric_limits<double>::infinity();
  RunClient({.home = home.Path(), .manualClock = true}, [&] {
    StartDownloads(tasks, WriteNoise(home.Path() / L"source", kKiB));
    for (int tick = 0; tick < kTicks; ++tick) {
      least = std::min(least, Seconds([] { The<Loop>().Advance(kTickMs); }));
    }
    Require(The<Downloader>().Running() == tasks, L"a download ended early");
  });
  return least / static_cast<double>(tasks);
}

}  // namespace

double TickBenchmark() {
  _setmaxstdio(kMostOpenFiles);
  return SecondsPerTaskAndTick(1000) / SecondsPerTaskAndTick(100);
}

}  // namespace bench
