// Each benchmark measures two things in one run and returns the ratio of the first to the second.
#pragma once

#include <functional>

#include "devhost/app/client.h"
#include "devhost/app/files.h"

namespace bench {

// How long `work` takes, in seconds.
double Seconds(const std::function<void()>& work);

// Measures both by turns, `rounds` times, and divides the least of the first by the least of the
// second: the machine's noise only ever adds.
double Ratio(int rounds, const std::function<double()>& first,
             const std::function<double()>& second);

double EventsBenchmark();
double FetchBenchmark();
double FinishBenchmark();
double FolderBenchmark();
double MemoryBenchmark();
double ScanBenchmark();
double TickBenchmark();
double TransferBenchmark();

}  // namespace bench
