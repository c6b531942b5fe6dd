// The file that a download writes until it is complete, and the resume record that finds it again.
#pragma once

#include <memory>
#include <optional>

#include "frame/hostsdk/target_claim.h"
#include "host/file_system.h"
#include "host/file_task.h"

// False for a file that has only taken the name of the one that a resume record was written for.
bool MayBeFileCreatedAt(const FILETIME& recorded, const tagZQFileStatus& file);

// Never a file of the user's, nor one of another download. The task's target must be claimed.
class WorkingFile {
 public:
  // That of an earlier attempt, or a new one. Null when there is no place for it.
  static std::shared_ptr<WorkingFile> For(const tagFileTask& task);

  // The claim is the file's path.
  WorkingFile(const tagFileTask& task, TargetClaim claim);

  // A plain Windows path.
  const CZQStringW& Path() const { return m_path; }
  // 0 for a file that is not there.
  uint64_t Size() const;

  void RecordCreationTime() const;
  void ForgetRecord() const;
  // Deletes the file and its record.
  void Discard() const;

  // For any thread. The file appears whole or not at all. It replaces a file at the target only
  // when `replacing`; else, or if that file will not go, it gets a numbered name. Returns where it
  // is; after a failure nothing, and the working file is still there.
  std::optional<CZQStringW> MoveTo(const CZQStringW& target, bool replacing) const;

 private:
  const DWORD m_groupUin;
  const CZQStringW m_remotePath;
  const CZQStringW m_path;
  const TargetClaim m_claim;
};
