// The record of an upload: the host's task record with what only the plug-in needs after it.
#pragma once

#include <memory>

#include "host/file_task.h"

// The least size that cannot be uploaded.
inline constexpr uint64_t kUploadSizeLimit = uint64_t{1} << 32;

// Which of the server's two stores a file is meant for. Any value but Upgraded means the first.
enum class BusChoice : DWORD { Default = 0, Standard = 1, Upgraded = 2 };

// Every record whose type is not Download is one of these.
struct GroupFileTaskExt : tagFileTask {
  GroupFileTaskExt() { m_nTaskType = TaskType::Upload; }

  DWORD m_dwHashCookie = 0;
  DWORD m_dwUploadLocalId = 0;
  CZQStringW m_strServerDns;
  CZQStringW m_strCheckKey;   // Hexadecimal; a secret.
  CZQStringW m_strFileIndex;  // The remote path that the upload creates.
  CZQStringW m_strUploadIp;
  CZQStringW m_strFileHash;  // The SHA-1; for a forwarded upload the server's key, a secret.
  DWORD m_dwUploadPort = 0;  // 0 for the default.
  BusChoice m_dwBusChoice = BusChoice::Default;
  bool m_bHasUploadInfo = false;
  DWORD m_dwEntrance = 0;
  BOOL m_bNoFeedRemind = FALSE;
  DWORD m_dwMsgRandom = 0;
};

using UploadTaskPtr = std::shared_ptr<GroupFileTaskExt>;

// What travels with each file of one request.
struct UploadOptions {
  CZQStringW parentFolderId = {};  // Empty for the root.
  CZQStringW destFolder = {};
  BusChoice busChoice = BusChoice::Default;
  BYTE entrance = 0;
  bool noFeed = false;  // The finished upload is not announced to the group.
  Bag extraData = {};
};
