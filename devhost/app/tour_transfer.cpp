/*
 * Steps that move files with a TransferBatch: two uploads, their downloads by another member, and
 * a whole folder. A batch gathers complaints while transfers run, and Finish throws them together.
 * The download step takes whatever the group holds and then looks for the uploaded names, so it
 * follows the upload step.
 */
#include "devhost/app/console.h"
#include "devhost/app/files.h"
#include "devhost/app/tour.h"
#include "devhost/app/transfers.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/transfer/transfers.h"

namespace devhost {
namespace {

constexpr auto kShown = TransferBatch::Display::Console;

// Slow enough to watch, unless the user has chosen a rate. A download's speed is sampled once a
// second, so a download lasts some seconds.
constexpr uint64_t kWatchableUploadRate = 8 * kMiB;
// At this rate the 6 MiB of report.pdf take about three seconds.
constexpr uint64_t kWatchableDownloadRate = 2 * kMiB;

// The second name has a space and letters of two other scripts, which must survive the way to the
// group and back.
constexpr struct {
  LPCWSTR name;
  uint64_t size;
} kAlicesFiles[] = {{L"report.pdf", 6 * kMiB}, {L"заметки 笔记.txt", 2 * kKiB}};

constexpr int kFilesInFolder = 7;  // More than the server lists at a time.

void MakeWatchable(Jobs& jobs, uint64_t rate) {
  // A rate of 0 means that none was chosen; any other is left as it is.
  if (jobs.rate == 0) jobs.rate = rate;
}

void RequireCopy(const std::filesystem::path& original, const std::filesystem::path& folder) {
  Require(HaveSameBytes(original, folder / original.filename()),
          original.filename().native() + L" did not arrive unharmed");
}

}  // namespace

void UploadStep(const Tour& tour) {
  console::Line(L"Alice shares two files in the group.");
  tour.As(kAlice, [&] {
    MakeWatchable(The<Uploader>(), kWatchableUploadRate);
    TransferBatch batch(kShown);
    for (const auto& [name, size] : kAlicesFiles) batch.Upload(WriteNoise(tour.files / name, size));
    batch.Finish();
    const auto files = The<GroupSpace>().Files();
    // Holds only if the group was empty before, which makes this a step for the start of the tour.
    Require(files.size() == std::size(kAlicesFiles), L"the group does not have both files");
    for (const SharedFile& file : files) Require(file.time != 0, file.name + L" was not announced");
  });
}

void DownloadStep(const Tour& tour) {
  console::Line(L"Bob downloads them.");
  tour.As(kBob, [&] {
    MakeWatchable(The<Downloader>(), kWatchableDownloadRate);
    TransferBatch batch(kShown);
    for (const SharedFile& file : The<GroupSpace>().Files()) batch.Download(file);
    batch.Finish();
    for (const auto& file : kAlicesFiles) {
      RequireCopy(tour.files / file.name, PlainPath(kReceivedFilesRoot));
    }
  });
}

void FolderStep(const Tour& tour) {
  console::Line(L"Alice downloads a folder that Bob has filled.");
  tour.As(kAlice, [&] {
    std::vector<std::filesystem::path> originals;
    for (int week = 1; week <= kFilesInFolder; ++week) {
      const CZQStringW name = CZQStringW::Format(L"week %d.txt", week);
      // The sizes differ, from 1 KiB for week 1 to 7 KiB for week 7, so a copy under the wrong
      // name would not match.
      originals.push_back(WriteNoise(tour.files / L"minutes" / name.View(), week * kKiB, week));
      The<GroupSpace>().Share(originals.back(), {.folder = L"/minutes"});
    }
    // The unnamed batch lives until the end of the whole statement, so it hears the events while
    // Finish waits.
    TransferBatch(kShown).DownloadFolder(L"/minutes", L"Minutes").Finish();
    for (const auto& file : originals)
      RequireCopy(file, PlainPath(kReceivedFilesRoot) / L"Minutes");
  });
}

}  // namespace devhost
