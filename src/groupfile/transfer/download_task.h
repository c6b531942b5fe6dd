// The record of a download: the host's task record with what the engine holds while it runs.
#pragma once

#include "groupfile/transfer/folder_listing.h"
#include "groupfile/transfer/working_file.h"

inline constexpr uint64_t kMsPerSecond = 1000;

// Every record of the type Download is one of these.
struct DownloadTask : tagFileTask {
  bool IsFolder() const { return m_nDownloadTaskType == DownloadType::Folder; }
  bool IsSingleFile() const { return m_nDownloadTaskType == DownloadType::SingleFile; }
  // The remote path of the file or of the folder.
  const CZQStringW& Key() const { return IsFolder() ? m_strFolderPath : m_strRemotePath; }

  TargetClaim m_targetClaim;
  std::shared_ptr<WorkingFile> m_workingFile;
  std::optional<DWORD> m_transferId;  // While the downloader is at work.
  bool m_bMoving = false;             // The working file is complete and is the logic thread's.
  bool m_bReplacesFile = false;       // The user agreed to replace the file at the local path.
  Bag m_pTransferInfo;                // What the downloader said at its end.
  // Of a folder: its list, the pages that brought new files to it, and the last pages in a row
  // that brought none.
  FolderListing m_listing;
  DWORD m_dwListedPages = 0;
  DWORD m_dwIdlePages = 0;
};
