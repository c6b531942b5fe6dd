// One download of the disk page.
#pragma once

#include <optional>

#include "frame/hostsdk/target_claim.h"
#include "host/strings.h"

struct DragDownloadTask {
  // With a new task id. Nothing unless all three texts are there, the address is a folder's that a
  // name can follow, and the name is not one of dots alone, which would name a folder.
  static std::optional<DragDownloadTask> FromPage(const CZQStringW& address, const CZQStringW& size,
                                                  const CZQStringW& fileName);

  // The file's address: the folder's, and the name as one path segment below it.
  CZQStringW Address() const;

  // The speed since the last sample, as the page shows it. Nothing, and no new sample, when no
  // time has passed or the download went backwards.
  std::optional<CZQStringW> SampleSpeed(double fraction, DWORD now);

  DWORD handle = 0;
  CZQStringW taskId = {};
  CZQStringW fileName = {};  // As the page gave it: not safe in a path.
  CZQStringW savePath = {};
  bool ownsSavePath = true;      // False while a file of the user's is there for it to replace.
  TargetClaim target = {};       // Of the save path, while the download runs.
  TargetClaim workingFile = {};  // Beside the save path: what the service writes until it is whole.
  CZQStringW source = {};        // The folder's address.
  uint64_t size = 0;
  DWORD lastProgressTick = 0;
  double lastProgressFraction = 0;
};
