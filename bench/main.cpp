// stashbay-bench [NAME]: prints "NAME RATIO" for each benchmark.
#include <chrono>
#include <limits>

#include "bench/benchmarks.h"
#include "devhost/app/console.h"

namespace bench {
namespace {

struct Benchmark {
  LPCWSTR name;
  double (*run)();
};

// Run in this order when no name is given; wmain compares its argument with the whole name.
const std::vector<Benchmark> kBenchmarks = {
    // clang-format off
    {L"transfer", TransferBenchmark},
    {L"finish", FinishBenchmark},
    {L"memory", MemoryBenchmark},
    {L"events", EventsBenchmark},
    {L"tick", TickBenchmark},
    {L"fetch", FetchBenchmark},
    {L"scan", ScanBenchmark},
    {L"folder", FolderBenchmark},
    // clang-format on
};

}  // namespace

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Ratio(int rounds, const std::function<double()>& first,
             const std::function<double()>& second) {
  // Infinity lets the first round's figure win whatever it is. The two least may come from
  // different rounds: firsts of 3 and 2 with seconds of 1 and 4 give 2 / 1 = 2.
  double leastFirst = std::numeric_limits<double>::infinity();
  double leastSecond = leastFirst;
  for (int round = 0; round < rounds; ++round) {
    leastFirst = std::min(leastFirst, first());
    leastSecond = std::min(leastSecond, second());
  }
  return leastFirst / leastSecond;
}

}  // namespace bench

int wmain(int argc, wchar_t** argv) {
  using namespace devhost;
  const CZQStringW wanted = argc > 1 ? argv[1] : L"";
  // Without a name nothing can be unknown, so this begins true; otherwise only a match sets it.
  bool found = wanted.IsEmpty();
  for (const auto& [name, run] : bench::kBenchmarks) {
    if (!wanted.IsEmpty() && wanted != name) continue;
    found = true;
    try {
      console::Line(CZQStringW::Format(L"%s %.2f", name, run()));
    } catch (const Failure& failure) {
      // The first failure ends the run with code 1, and the benchmarks after it are not run. An
      // unknown name gives code 2.
      console::Error(CZQStringW::Format(L"%s failed: %s", name, failure.message));
      return 1;
    }
  }
  if (!found) console::Error(L"there is no benchmark '" + wanted + L"'");
  return found ? 0 : 2;
}
