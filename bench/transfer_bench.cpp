/*
 * Compares the plug-in's transfers with the same work done directly on the host's services, and
 * compares large files with small ones for the time to finish and for memory. Each measure runs in
 * a client with a new home, by way of InNewClient, and Ratio takes the least of the rounds. The
 * direct path drives the hasher, uploader and downloader one after another, with a single Waiter
 * as the sink of all three.
 */
#include <psapi.h>

#include <thread>

#include "bench/benchmarks.h"
#include "devhost/app/transfers.h"
#include "devhost/core.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/loop.h"
#include "devhost/services/transfer/transfers.h"

namespace bench {
namespace {

using namespace devhost;
using std::filesystem::path;

// On a home of its own, so that the servers never hold the file already.
double InNewClient(const std::function<double()>& measure) {
  const TempFolder home;
  double figure = 0;
  RunClient({.home = home.Path()}, [&] { figure = measure(); });
  return figure;
}

// The upload must finish first, as the download takes the group's first file, which in a new home
// is the one just uploaded.
void UpAndDownThroughPlugin(const path& file) {
  TransferBatch().Upload(file).Finish();
  TransferBatch().Download(The<GroupSpace>().Files().at(0)).Finish();
}

// Hears any of the three services, and waits for it to end.
class Waiter : public CComObjectRoot,
               public IZQHashCalcSink,
               public IZQVrxUploaderSink,
               public IZQVrxDownloaderSink {
 public:
  COM_MAP(IZQHashCalcSink, IZQVrxUploaderSink, IZQVrxDownloaderSink);

  // Runs the loop until OnComplete has set a result. The exchange empties it again, so that the
  // same waiter can serve the next service; without it the next Wait would return at once.
  Bag Wait() {
    The<Loop>().RunUntil([this] { return m_succeeded.has_value(); }, Loop::kForever);
    Require(*std::exchange(m_succeeded, {}), L"a host service failed");
    return m_info;
  }

  STDMETHODIMP OnStart(DWORD) override { return S_OK; }
  STDMETHODIMP OnProgress(DWORD, uint64_t, uint64_t) override { return S_OK; }
  STDMETHODIMP OnProgress(DWORD, uint64_t, uint64_t, LPARAM) override { return S_OK; }
  STDMETHODIMP OnProgress(DWORD, uint64_t, uint64_t, DWORD, DWORD, DWORD) override { return S_OK; }
  STDMETHODIMP OnOneTryFailed(DWORD, TransferResult, IZQData*) override { return S_OK; }
  STDMETHODIMP OnComplete(DWORD, HashResult result, IZQData* hashes, LPARAM) override {
    m_info = hashes;
    return Give(&m_succeeded, result == HashResult::Ok);
  }
  // The data is ignored, so after a transfer Wait still returns the hashes of the last
  // calculation.
  STDMETHODIMP OnComplete(DWORD, TransferResult result, IZQData*) override {
    return Give(&m_succeeded, result == TransferResult::Ok);
  }

 private:
  // Empty while a service runs, then whether it succeeded.
  std::optional<bool> m_succeeded;
  Bag m_info;
};

void UpAndDownDirectly(const path& file) {
  const auto waiter = Make<Waiter>();
  const uint64_t size = std::filesystem::file_size(file);
  const Bag server = Bag::Create().Set("bufHost", kFileServerIp).Set("dwPort", 80);
  // One bag serves the upload and then the download, each of which adds its own entries before it
  // starts.
  const Bag request =
      Bag::Create().Set("HostInfoArray", Array::Create().Append(server)).Set("u64FileSize", size);
  DWORD id = 0;

  The<Hasher>().Start(CZQBSTR(file.c_str()).Get(), kHashMd5 | kHashSha1, waiter, &id, 0);
  const std::string sha1 = waiter->Wait().GetBytes("bufSha1");

  // The upload needs the SHA-1 that the hasher found, so it cannot start earlier, and the store
  // must allow it before SendFile.
  request.SetBytes("bufFileKey", The<FileStore>().AllowUpload(sha1, size, sha1))
      .SetBytes("bufFileHash", sha1);
  The<Uploader>().SendFile(CZQBSTR(file.c_str()).Get(), request, waiter, &id);
  waiter->Wait();

  // The pass has two parts, and the request carries one in its URL path and the other in its
  // cookie.
  const auto pass = The<FileStore>().AllowDownload(sha1);
  request.Set("strParam", L"/vrx_handler/" + Util::Encode::Encode16(pass.urlKey))
      .Set("strCookie", L"VRX5K=" + Util::Encode::Encode16(pass.cookie));
  The<Downloader>().Start(CZQBSTR(FS::CombineQNC(kReceivedFilesRoot, L"copy")).Get(), request,
                          waiter, &id);
  waiter->Wait();
}

double SecondsFromLastByteToFile(const path& source) {
  const SharedFile file = The<GroupSpace>().Share(source).value();
  RequestDownload(file);
  // Leaves the loop as soon as the last byte has arrived, so that the clock below covers only what
  // follows it, up to the event that reports the download as complete.
  Require(The<Loop>().RunUntil([&] { return The<Downloader>().bytesMoved == file.size; }),
          L"the download did not end");
  const auto inPlace = [&history = The<TaskEvents>().history] {
    return history.back().State() == TaskState::DownloadComplete;
  };
  return Seconds([&] { Require(The<Loop>().RunUntil(inPlace), L"the file was not moved"); });
}

// Sampled, because the process's own peak remembers whatever ran before.
double PeakMemoryDuring(const std::function<void()>& work) {
  size_t peak = 0;
  {
    // The jthread's destructor asks the sampler to stop and joins it at the end of this block.
    // Only then is `peak` read, so the two threads never use it at once.
    const std::jthread sampler([&peak](const std::stop_token& stop) {
      for (PROCESS_MEMORY_COUNTERS now = {}; !stop.stop_requested(); Sleep(2)) {
        GetProcessMemoryInfo(GetCurrentProcess(), &now, sizeof now);
        peak = std::max<size_t>(peak, now.WorkingSetSize);
      }
    });
    work();
  }
  return static_cast<double>(peak);
}

// The ratio of one measure on files of two sizes.
double RatioOfSizes(int rounds, uint64_t large, uint64_t small, double (*measure)(const path&)) {
  // Outlives both sources, which are written into it once, when on() is called, and so outside any
  // measure.
  const TempFolder folder;
  const auto on = [&](uint64_t size) {
    return [measure, file = WriteNoise(folder.Path() / std::to_wstring(size), size)] {
      return InNewClient([&] { return measure(file); });
    };
  };
  // The small one goes first, so that it inherits nothing of the large one's.
  return 1 / Ratio(rounds, on(small), on(large));
}

}  // namespace

double TransferBenchmark() {
  const TempFolder folder;
  const path file = WriteNoise(folder.Path() / L"large.bin", kGiB);
  const auto timed = [&file](void (*move)(const path&)) {
    // The clock runs inside the client, so its start and its quitting are not counted.
    return [&file, move] { return InNewClient([&] { return Seconds([&] { move(file); }); }); };
  };
  return Ratio(2, timed(UpAndDownThroughPlugin), timed(UpAndDownDirectly));
}

// A figure near 1 means that the time after the last byte does not grow with the file, though the
// large one has 1024 times the bytes.
double FinishBenchmark() { return RatioOfSizes(3, kGiB, kMiB, SecondsFromLastByteToFile); }

double MemoryBenchmark() {
  return RatioOfSizes(1, 2 * kGiB, 16 * kMiB, [](const path& file) {
    return PeakMemoryDuring([&] { UpAndDownThroughPlugin(file); });
  });
}

}  // namespace bench
