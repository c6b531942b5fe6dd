// The user's records of unfinished downloads.
#pragma once

#include <set>

#include "devhost/host.h"
#include "host/resume_records.h"

namespace devhost {

// Serves the host's resume interface. Lookups see a change at once, saved or not.
class HOST_API ResumeRecords : public Service<>, public CFileResumeInfoMgr2 {
 public:
  // Reads the folder this one time, so records that another client saves later do not show up.
  ResumeRecords();

  // Copies, in the order of the records' names.
  std::vector<tagFileResumeInfo2> All() const;

  BOOL FindResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path, tagFileResumeInfo2& record) override;
  BOOL AddResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR localPath, DWORD fileSize, DWORD blockSize,
                     LPCWSTR workingFile) override;
  BOOL UpdateResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path, const FILETIME& creationTime,
                        DWORD) override;
  BOOL DeleteResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path) override;
  BOOL SaveResumeInfo(BOOL) override;

 private:
  struct Entry {
    DWORD uin;
    std::string key;
    tagFileResumeInfo2 record;
  };
  using Entries = std::map<CZQStringW, Entry>;  // By the name under which each is saved.

  // Gives m_entries.end() if nothing matches.
  Entries::iterator Find(DWORD uin, IZQBuffer* key, LPCWSTR path);

  Entries m_entries;
  // Names whose files are out of date. One that m_entries no longer has stands for a file to
  // remove.
  std::set<CZQStringW> m_changed;
};

}  // namespace devhost
