// The delayed deletion of what cancelled and failed downloads leave on disk.
#pragma once

#include "host/strings.h"

inline constexpr wchar_t kTempFileExt[] = L".tdl";

// Of a working file, with its record, when the record shows it ours. The back end gets a moment to
// close it first. Nothing else is deleted: a file at the target may be the user's.
void QueueFileDeletion(const CZQStringW& workingFile);
// At once: all that is queued, or what is queued for one working file.
void DeletePendingFiles();
void DeletePendingFilesOf(const CZQStringW& workingFile);
