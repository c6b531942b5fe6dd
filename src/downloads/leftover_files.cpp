#include "downloads/leftover_files.h"

#include <vector>

#include "downloads/working_file_origin.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/posted_task.h"

namespace {

constexpr int64_t kDeletionDelayMs = 200;

struct Leftover {
  void Delete() const {
    if (alsoSavePath) DeleteFileUnderOSRoot(savePath);
    DeleteFileUnderOSRoot(savePath + kTempFileExt);
    ForgetOrigin(savePath + kTempFileExt);
  }

  CZQStringW savePath;
  bool alsoSavePath;
};

std::vector<Leftover> g_pending;

}  // namespace

void QueueFileDeletion(const CZQStringW& savePath, bool alsoSavePath) {
  g_pending.push_back({savePath, alsoSavePath});
  PostToMainLoop(DeletePendingFiles, kDeletionDelayMs);
}

void DeletePendingFiles() {
  for (const Leftover& leftover : std::exchange(g_pending, {})) leftover.Delete();
}

void DeletePendingFilesOf(const CZQStringW& savePath) {
  std::erase_if(g_pending, [&](const Leftover& leftover) {
    const bool matches = IsSamePath(leftover.savePath, savePath);
    if (matches) leftover.Delete();
    return matches;
  });
}
