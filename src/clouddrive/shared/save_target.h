// Where a page's download goes, and whether it may.
#pragma once

#include <functional>
#include <optional>

#include "host/strings.h"

inline constexpr size_t kMaxRunningDownloads = 10;

// The save dialog, filtered by `extension`. It does not ask about overwriting.
std::optional<CZQStringW> AskSavePath(const CZQStringW& fileName, const CZQStringW& extension,
                                      HWND owner);

struct SaveTarget {
  CZQStringW path;
  uint64_t size;
  std::function<bool()> confirmOverwrite;
  bool unknownSpaceIsEnough = false;
};

enum class TargetVerdict { Free, Replaceable, Occupied, Declined, NoSpace };

// Asks before a file that is there may be replaced, so call it last, when nothing else can refuse
// the download. The file stays: the downloader replaces it only with the whole new one.
TargetVerdict CheckSaveTarget(const SaveTarget& target);

// A resource text with its "FileName" filled in.
CZQStringW LoadTextAbout(LPCWSTR key, const CZQStringW& fileName);
// "TEXT_MaxRunningTask", filled in.
CZQStringW LoadDownloadLimitText();
