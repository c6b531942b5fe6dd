#include "downloads/leftover_files.h"

#include <vector>

#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/posted_task.h"
#include "frame/hostsdk/target_claim.h"
#include "frame/hostsdk/working_file_ownership.h"

namespace {

constexpr int64_t kDeletionDelayMs = 200;

std::vector<CZQStringW> g_pending;

}  // namespace

void QueueFileDeletion(const CZQStringW& workingFile) {
  // A record without its file has nothing to wait for.
  if (!IsOnDisk(MakeOSRootPath(workingFile))) return DeleteOwnWorkingFile(workingFile);
  g_pending.push_back(workingFile);
  PostToMainLoop(DeletePendingFiles, kDeletionDelayMs);
}

void DeletePendingFiles() {
  for (const CZQStringW& workingFile : std::exchange(g_pending, {})) {
    DeleteOwnWorkingFile(workingFile);
  }
}

void DeletePendingFilesOf(const CZQStringW& workingFile) {
  std::erase_if(g_pending, [&](const CZQStringW& pending) {
    const bool matches = IsSamePath(pending, workingFile);
    if (matches) DeleteOwnWorkingFile(pending);
    return matches;
  });
}
