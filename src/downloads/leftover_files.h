// The delayed deletion of what cancelled and failed downloads leave on disk.
#pragma once

#include "host/strings.h"

inline constexpr wchar_t kTempFileExt[] = L".tdl";

// The back end gets a moment to close its files first. The temporary file and its
// record always go.
void QueueFileDeletion(const CZQStringW& savePath, bool alsoSavePath);
// At once: all that is queued, or what is queued for one path.
void DeletePendingFiles();
void DeletePendingFilesOf(const CZQStringW& savePath);
