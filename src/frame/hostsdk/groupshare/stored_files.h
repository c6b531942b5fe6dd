// What the host's storage remembers, for each user, of the local copies of group files.
#pragma once

#include <optional>

#include "host/bag.h"
#include "host/file_task.h"

struct StoredFileInfo {
  TaskState state = {};
  uint64_t lastModifyTime = 0;
  bool alreadyDownloaded = false;
};

struct StoredFileRecord {
  CZQStringW localPath = {};  // Under "OSRoot:"; empty when none is known.
  std::optional<StoredFileInfo> info = {};
};

StoredFileRecord LookupStoredFileRecord(const CZQStringW& remotePath);
// No local path, a time of 0 and a false flag each leave the earlier value standing. An empty path
// forgets the local copy.
void SaveStoredFileRecord(const CZQStringW& remotePath, const std::optional<CZQStringW>& localPath,
                          const StoredFileInfo& info);

// The time that a record keeps of a local file; 0 when the file cannot be read.
uint64_t GetLastModifyTime(LPCWSTR localPath);

// A second list, in the order of saving, from which the host collects a group's files.
void AppendGroupFileEntry(DWORD dwGroupId, LPCWSTR localPath, LPCWSTR remotePath);
void TakeGroupFileEntries(DWORD dwGroupId, const Array& taken);
