// The one record, for the whole process, of the files that downloads are writing, so that no two
// write one. Paths are compared in their canonical form, so any root token, form or case will do.
// A path that not every program could open is never claimed, so no download writes a file there.
#pragma once

#include <memory>

#include "host/strings.h"

// For any thread. Copies share one hold, which ends with the last of them.
class TargetClaim {
 public:
  TargetClaim() = default;

  // Empty when another holds the path, or it is too long.
  static TargetClaim Take(const CZQStringW& path);
  // `path`, or else the first of "name(1).suffix", "name(2).suffix" and so on beside it, that is
  // neither on disk nor claimed. Empty when that is too long.
  static TargetClaim TakeFree(const CZQStringW& path);
  static bool IsClaimed(const CZQStringW& path);

  explicit operator bool() const { return m_hold != nullptr; }
  // As it was given. Empty for an empty claim.
  CZQStringW Path() const;
  void Release() { m_hold.reset(); }

 private:
  struct Hold;
  std::shared_ptr<const Hold> m_hold;
};

// Just before a finished file takes the place of `target`, resolved again now that more of it may
// exist: false when it has become another download's claim, or a file has appeared there since
// its own claim was taken (under another spelling, say, that names that file now).
bool MayTakePlace(const CZQStringW& target);

// Whether a file or a folder is there.
bool IsOnDisk(const CZQStringW& path);

// What TakeFree would take, without taking it.
CZQStringW FindUnclaimedPath(const CZQStringW& path);
