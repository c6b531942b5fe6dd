// What a working file was downloaded from, kept beside it, so that a download goes on only from a
// working file of the same address and the same version of the file. The record is also what makes
// a working file ours: one without it may be the user's, and no download writes, takes or deletes
// it.
#pragma once

#include "frame/hostsdk/target_claim.h"
#include "host/strings.h"

struct WorkingFileOrigin {
  CZQStringW url;
  CZQStringW validator;  // What the back end knows of the version: the size that it expects.
};

// For a back end that knows no version of the file but its size. 0 is no size.
CZQStringW SizeValidator(uint64_t size);
uint64_t SizeOf(const WorkingFileOrigin& origin);

// Paths are those of the working file, under the root token or not.

// What to resume from: the record's validator when the file and a readable record of ours from
// `url` are both there; else nothing. It deletes nothing.
CZQStringW ResumableValidator(const CZQStringW& workingFile, const CZQStringW& url);
// Whether a download may write there: nothing is there but, perhaps, a record of ours, or the file
// is ours by its record.
bool IsFreeOrOurs(const CZQStringW& workingFile);
// `workingFile`, unless another download holds it or a file there is not ours: then the first free
// numbered name beside it. Empty when there is none.
TargetClaim ClaimWorkingName(const CZQStringW& workingFile);
// For a working file that is free or ours: one from another address or of another version goes,
// with its record. A file that is not ours is never touched.
void KeepOnlyResumable(const CZQStringW& workingFile, const WorkingFileOrigin& origin);

// A record without a validator, or that could not be read back as it stands, is none: nothing
// could be resumed safely from it. A file in the record's place that is not one stays.
void RecordOrigin(const CZQStringW& workingFile, const WorkingFileOrigin& origin);
// Only a record of ours goes: a file there that reads as none is left as it is.
void ForgetOrigin(const CZQStringW& workingFile);
// Only for a back end that knows the file as its own: the file and its record go.
void DeleteWorkingFile(const CZQStringW& workingFile);
