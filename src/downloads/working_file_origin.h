// What a working file was downloaded from, kept beside it, so that a download goes on only from a
// working file of the same address and the same version of the file.
#pragma once

#include "host/strings.h"

struct WorkingFileOrigin {
  CZQStringW url;
  CZQStringW validator;  // What the back end knows of the version: the size that it expects.
};

// Paths are those of the working file, under the root token or not.
// What to resume from: nothing unless the file and a readable record from `url` are both there, in
// which case it is the record's validator. Without both, both go.
CZQStringW ResumableValidator(const CZQStringW& workingFile, const CZQStringW& url);
// A record without a validator, or that could not be read back as it stands, is none: nothing
// could be resumed safely from it.
void RecordOrigin(const CZQStringW& workingFile, const WorkingFileOrigin& origin);
void ForgetOrigin(const CZQStringW& workingFile);
// Whether a readable record is beside it: only then is a file of that name ours to touch.
bool HasOrigin(const CZQStringW& workingFile);
