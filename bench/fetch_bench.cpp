// What the download manager adds to the HTTP client's own time.
#include "bench/benchmarks.h"
#include "devhost/app/fetch.h"
#include "devhost/libs/loop.h"
#include "devhost/services/http/http_server.h"
#include "host/http_client.h"

namespace bench {
namespace {

using namespace devhost;

// The client is a local, so each round starts with a new one that keeps nothing from the round
// before.
void FetchWithClientAlone(const CZQStringW& url, const std::filesystem::path& file) {
  CHttpClient client;
  Require(client.Download(url, nullptr, file.c_str(), 0, nullptr), L"the client refused");
  // Download is only the start; the loop must run until the client is idle, and before the client
  // dies at the end of the scope.
  The<Loop>().RunUntil([&] { return !client.IsRunning(); }, Loop::kForever);
}

}  // namespace

double FetchBenchmark() {
  const TempFolder folder;
  const auto source = WriteNoise(folder.Path() / L"source.bin", kGiB);
  const auto target = folder.Path() / L"target.bin";
  double ratio = 0;
  RunClient({.home = folder.Path() / L"home"}, [&] {
    const CZQStringW url = The<HttpServer>().Serve("/source.bin", {.file = source});
    const auto timed = [&](const std::function<void()>& fetch) {
      // Only the fetch is timed. Comparing and removing the file come after the clock stops, and
      // the removal lets the next round start without a target.
      const double seconds = Seconds(fetch);
      Require(HaveSameBytes(source, target), L"the fetched file differs");
      remove(target);
      return seconds;
    };
    ratio = Ratio(
        3, [&] { return timed([&] { Fetch(url, target); }); },
        [&] { return timed([&] { FetchWithClientAlone(url, target); }); });
  });
  return ratio;
}

}  // namespace bench
