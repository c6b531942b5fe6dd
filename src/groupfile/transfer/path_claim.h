// The paths that the running downloads of all groups mean to write, so that no two write the same.
#pragma once

#include "host/strings.h"

// For any thread, as is FindUnclaimedPath.
class PathClaim {
 public:
  explicit PathClaim(const CZQStringW& path);
  PathClaim(const PathClaim&) = delete;
  PathClaim& operator=(const PathClaim&) = delete;
  ~PathClaim();

  static bool IsClaimed(const CZQStringW& path);

 private:
  const std::wstring m_key;
};

// Whether a file or a folder is there.
bool IsOnDisk(const CZQStringW& path);

// `path`, or else the first of "name(1).suffix", "name(2).suffix" and so on beside it, that is
// neither on disk nor claimed.
CZQStringW FindUnclaimedPath(const CZQStringW& path);
