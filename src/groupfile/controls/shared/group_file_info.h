// What a message control knows about its file. The controls derive from it and lend it to their
// collaborators.
#pragma once

#include "frame/hostsdk/groupshare/remote_path.h"
#include "host/file_task.h"
#include "host/ui.h"

struct GroupFileInfo {
  DWORD GroupCode() const;
  // Null while the group's chat is closed.
  CComPtr<IYKFrame> GetChatViewFrame() const;
  // Turns the group's chat to its list of files.
  void ShowGroupFiles() const;
  // Counts one of the user's actions for the group.
  void ReportAction(DWORD id) const;
  // The same, with the file's size class and suffix.
  void ReportFileAction(DWORD id) const;

  // The name is the sender's: wherever it may be taken for a path, use this form.
  CZQStringW SafeFileName() const;

  // As a plain Windows path; empty when there is no local copy.
  CZQStringW PureLocalPath() const;
  bool LocalFileExists() const;
  // When the local copy was last changed; 0 when that cannot be read.
  int64_t ReadLocalFileTime() const;
  // The local copy exists and has not changed since m_n64LocalFileTime.
  bool IsLocalFileValid() const;

  // Takes the file id from the remote path's last segment, and a known bus id from its first.
  void SplitRemotePathName();
  // From the event that ends an upload.
  void TakeUploadFolder(const Bag& event);

  DWORD m_dwGroupId = 0;
  DWORD m_dwSenderUin = 0;
  bool m_bSelfSent = false;
  DWORD m_dwTime = 0;  // Of the message.
  DWORD m_dwRandom = 0;
  bool m_bIsInCombineMsg = false;

  DWORD m_dwTaskId = 0;
  TaskState m_nTaskState = {};

  CZQStringW m_strFileName;
  uint64_t m_u64FileSize = 0;
  CZQStringW m_strFileRemotePath;
  CZQStringW m_strFolder;
  CZQStringW m_strFileId;  // Without a leading slash.
  DWORD m_dwBizId = static_cast<DWORD>(BusId::Standard);
  CZQStringW m_strFileLocalPath;  // With or without a root token.
  int64_t m_n64LocalFileTime = 0;
};

// Whether the number is one of the two BusIds.
bool IsKnownBus(DWORD busId);
