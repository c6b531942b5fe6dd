#include <psapi.h>

#include "bench/benchmarks.h"
#include "devhost/app/console.h"
#include "devhost/app/transfers.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "devhost/services/reports.h"
#include "devhost/services/requests.h"
#include "devhost/services/transfer/transfers.h"

namespace bench {
namespace {

using namespace devhost;

constexpr wchar_t kFolderId[] = L"/many";

// The private bytes that Wine counts are always 0.
size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS now = {};
  GetProcessMemoryInfo(GetCurrentProcess(), &now, sizeof now);
  return now.WorkingSetSize;
}

// A folder of `count` files that all have the bytes of `shared`, as the server reads a file's id
// by its last part.
void ServeFolder(DWORD count, const SharedFile& shared) {
  const auto page = [count, shared](Bag& reply) {
    const DWORD start =
        The<Requests>().Sent("file_list_info_req").back().GetDWord("uint32_start_index");
    const DWORD end = std::min<DWORD>(start + 5, count);
    const Array items = Array::Create();
    for (DWORD i = start; i < end; ++i) {
      items.Append(Bag::Create().Set(
          "file_info", Bag::Create()
                           .Set("str_file_id", CZQStringW::Format(L"/k%lu", i) + shared.FileId())
                           .Set("str_file_name", CZQStringW::Format(L"%lu.bin", i))
                           .Set("uint64_file_size", shared.size)
                           .Set("uint32_bus_id", shared.busId)));
    }
    reply.GetBag("file_list_info_rsp")
        .Set("rpt_item_list", items)
        .Set("uint32_all_file_count", count)
        .Set("uint32_next_index", end)
        .Set("bool_is_end", end == count);
  };
  The<Requests>().Rewrite("file_list_info_req", page, Faults::kAlways);
}

// What the development host keeps of each request, event, report and transfer, which no real host
// keeps, would grow with the folder.
void Forget() {
  The<TaskEvents>().history.clear();
  The<Reports>().all.clear();
  The<Downloader>().started.clear();
  auto& requests = The<Requests>().all;
  requests.erase(requests.begin(), requests.end() - std::min<size_t>(requests.size(), 1));
}

// What the client holds more, once a folder of `count` files is downloaded, for each file.
double BytesPerFinishedFile(DWORD count) {
  const TempFolder home;
  double perFile = 0;
  RunClient({.home = home.Path(), .manualClock = true}, [&] {
    const SharedFile shared =
        The<GroupSpace>()
            .Share(WriteNoise(home.Path() / L"source", 7), {.name = L"x", .folder = kFolderId})
            .value();
    ServeFolder(count, shared);
    bool done = false;
    The<TaskEvents>().onEvent = [&done](const TaskEvent& event) {
      done =
          done || (event.type == GroupShareEventType::TaskComplete &&
                   event.data.GetEnum<DownloadType>("dwDownloadTaskTyep") == DownloadType::Folder);
    };
    const size_t before = WorkingSet();
    RequestFolderDownload(kFolderId, L"Many");
    Require(The<Loop>().RunUntil(
                [&done] {
                  Forget();
                  return done;
                },
                Loop::kForever),
            L"the folder did not end");
    The<TaskEvents>().onEvent = nullptr;
    The<Loop>().RunUntilIdle();
    Forget();
    perFile = static_cast<double>(WorkingSet() - before) / count;
  });
  return perFile;
}

}  // namespace

// Whether a folder's files cost each the same in a large folder as in a small one.
double FolderBenchmark() {
  const double small = BytesPerFinishedFile(2'000);
  const double large = BytesPerFinishedFile(20'000);
  devhost::console::Line(CZQStringW::Format(
      L"folder: %.0f bytes a finished file at 20000 files, %.0f at 2000", large, small));
  return large / small;
}

}  // namespace bench
