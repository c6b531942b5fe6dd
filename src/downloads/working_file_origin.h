// What a working file was downloaded from, kept beside it, so that a download goes on only from a
// working file of the same address and the same version of the file.
#pragma once

#include "host/strings.h"

struct WorkingFileOrigin {
  CZQStringW url;
  CZQStringW validator;  // The server's ETag, else its Last-Modified; empty when it gave neither.
};

// Paths are those of the working file, under the root token or not.
// What to resume from: nothing unless the file and a record from `url` are both there, in which
// case the record's validator is to be asked for with If-Range. Without both, both go.
CZQStringW ResumableValidator(const CZQStringW& workingFile, const CZQStringW& url);
// A record without a validator is none: nothing that the server gave could be resumed safely.
void RecordOrigin(const CZQStringW& workingFile, const WorkingFileOrigin& origin);
void ForgetOrigin(const CZQStringW& workingFile);
