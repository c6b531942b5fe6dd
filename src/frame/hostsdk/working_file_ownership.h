// Which files beside a target are a download's own. A working file is ours only while a record of
// ours lies beside it (its name with ".origin" appended) and names that very file: the record is
// ours only when it is exactly what this file writes, and it appears whole, before the working
// file's first byte. Anything else there may be the user's: nothing beside it is deleted,
// overwritten, continued or taken.
#pragma once

#include <optional>

#include "frame/hostsdk/target_claim.h"
#include "host/strings.h"

// What a working file holds the head of.
struct WorkingFileOrigin {
  CZQStringW url;
  uint64_t total = 0;  // The request's size, or else the first answer's; 0 while neither is known.
};

// Where a back end's writer puts a target's working file: `first` (under the root token), or, when
// `numbered`, the first of "name(1).ext", "name(2).ext" and so on beside it that is free or ours.
// The writer writes the name that it is given with `appended` after it.
struct WorkingNames {
  CZQStringW first;
  bool numbered = false;
  CZQStringW appended;
};

struct ClaimedWorkingFile {
  TargetClaim name;  // What the writer is given.
  TargetClaim file;  // What it writes: the name, with what it appends.

  explicit operator bool() const { return static_cast<bool>(file); }
};

// The working file that a download of `target` from `origin` takes up: one of ours that it can go
// on from, else a free name. Every other of ours for that target goes, with its record; a file that
// is not ours is passed over and left as it is. Empty when no name is free or ours, or another
// download holds the one that must be taken.
ClaimedWorkingFile ClaimWorkingFile(const CZQStringW& target, const WorkingNames& names,
                                    const WorkingFileOrigin& origin);

struct BegunWorkingFile {
  WorkingFileOrigin origin;  // As recorded: a resumed file's total is the record's.
  bool resumed = false;      // Else the file is new and empty.
};

// Just before the writer starts on a claimed working file: one of ours that can be gone on from
// stays; any other of ours goes, and the file is made anew, empty, after its record. A record with
// no total is never gone on from. Nothing when the file there is not ours, or cannot be made: then
// nothing new is left.
std::optional<BegunWorkingFile> BeginWorkingFile(const CZQStringW& target, const CZQStringW& file,
                                                 const WorkingFileOrigin& origin);

// Once the first answer gives the total, for a later start to go on with. A file that is not ours
// keeps its record as it is.
void RecordTotal(const CZQStringW& file, uint64_t total);

// The file, and `movedTo` where its writer may have moved it, each only when our record names it;
// then the record. Nothing of a file that is not ours.
void DeleteOwnWorkingFile(const CZQStringW& file, const CZQStringW& movedTo = {});

// The file has become the target, and is no working file any more: only a record of ours goes.
void ForgetRecord(const CZQStringW& file);
