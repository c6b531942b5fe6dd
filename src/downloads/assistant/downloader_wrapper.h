// The link to the external download program. No version of that program can be driven from here,
// so it is never available, has no tasks and takes none.
#pragma once

#include "frame/hostsdk/log.h"
#include "host/data.h"

class CDownloaderWrapper {
 public:
  bool IsAvailable() const { return false; }
  bool HasTaskList() const { return false; }
  UINT GetTaskCount() const {
    LogInfo(L"CDownloaderWrapper", L"InValid");
    return 0;
  }

  bool DownloadUrl(LPCWSTR) const { return false; }
  bool DownloadTorrent(LPCWSTR, IZQData*) const { return false; }
  void OnTipsClosed() const {}
  void Shutdown() const {}
};
