// The delayed deletion of what cancelled and failed downloads leave on disk.
#pragma once

#include "host/strings.h"

inline constexpr wchar_t kTempFileExt[] = L".tdl";

// Of a working file that the back end knows as its own, with its record. The back end gets a
// moment to close it first. Nothing else is deleted: a file at the target may be the user's.
void QueueFileDeletion(const CZQStringW& workingFile);
// At once: all that is queued, or what is queued for one working file.
void DeletePendingFiles();
void DeletePendingFilesOf(const CZQStringW& workingFile);
