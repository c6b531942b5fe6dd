// The host's records of unfinished downloads, which last between runs. For the UI thread.
#pragma once

#include "host/data.h"
#include "host/strings.h"

struct tagFileResumeInfo2 {
  CZQStringW localPath;
  CZQStringW workingFile;
  DWORD fileSize = 0;  // Its low 32 bits.
  DWORD blockSize = 0;
  FILETIME creationTime = {};
};

// A record is named by a group, a key and a path: its local path or its working file, with or
// without a root token.
class CFileResumeInfoMgr2 {
 public:
  HOST_API static CFileResumeInfoMgr2& GetGroupFileResumeInfoMgr();

  virtual BOOL FindResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path,
                              tagFileResumeInfo2& record) = 0;
  virtual BOOL AddResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR localPath, DWORD fileSize,
                             DWORD blockSize, LPCWSTR workingFile) = 0;
  virtual BOOL UpdateResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path,
                                const FILETIME& creationTime, DWORD flags) = 0;
  virtual BOOL DeleteResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path) = 0;
  // Until then the changes are in memory only.
  virtual BOOL SaveResumeInfo(BOOL now) = 0;

 protected:
  ~CFileResumeInfoMgr2() = default;
};
