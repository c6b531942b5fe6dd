// The record of one group-file transfer, and the events with which its changes are announced.
#pragma once

#include "host/bag.h"

enum class TaskType : int32_t { Download = 0, Upload = 1, ForwardedUpload = 2 };

enum class DownloadType : int32_t { SingleFile = 0, Folder = 1, FileOfFolder = 2 };

// "taskState" in bags.
enum class TaskState : int32_t {
  Fresh = 0,
  Paused = 1,  // Only in bags: a paused record keeps its state and sets m_bPaused.
  Removed = 3,

  Hashing = 4,
  Hashed = 5,
  PreparationFailed = 6,
  UploadRequested = 7,
  UploadRequestFailed = 8,
  RefusedDangerous = 9,
  RefusedAdminOnly = 10,
  UploadAddressReceived = 11,
  Uploading = 12,
  UploadComplete = 13,
  Forwarded = 14,  // The host's own.
  UploadFailed = 15,
  ForwardFailed = 16,  // The host's own.
  RefusedFileCount = 17,
  // The server's policies, named for the reply code.
  Refused143 = 18,
  Refused142 = 19,
  Refused141 = 20,
  Refused140 = 21,
  Refused138Or139 = 22,

  DownloadQueued = 100,
  FolderListRequested = 102,
  FolderListFailed = 103,
  DownloadRequested = 104,
  DownloadRequestFailed = 105,
  DownloadAddressReceived = 106,
  Downloading = 107,
  DownloadComplete = 108,
  DownloadFailed = 109,
  DownloadRefused = 110,
};

// The step at which a task failed.
enum class TaskErrorType : int32_t {
  None = 0,
  LocalCheck = 1,
  Hashing = 2,
  Request = 3,
  Transfer = 4,
  Move = 6,
};

// The hundreds are the TaskErrorType.
enum class TaskErrorDetail : int32_t {
  None = 0,

  AlreadyUploading = 101,
  IsFolder = 102,
  CannotOpen = 103,
  TooLarge = 104,
  Empty = 105,

  HashNotStarted = 201,
  HashFailed = 202,
  HashResult1 = 203,
  HashResult2 = 204,
  HashedTooLarge = 205,
  HashedEmpty = 206,

  NotSent = 301,
  TimedOut = 302,
  UnreadableReply = 303,
  NoReplyBody = 304,
  Refused140 = 305,
  Refused141 = 306,
  Refused142 = 307,
  Refused143 = 308,
  RefusedAdminOnly = 309,
  RefusedFileCount = 310,
  Refused138 = 311,
  Refused139 = 312,
  NoUploadServer = 313,
  DownloadRefused = 314,
  OtherReturnCode = 315,
  TimedOutOffline = 316,

  ConnectionError = 402,
  UploaderError = 403,
  DownloaderError = 404,
  ServerError = 405,
  TransferNotStarted = 406,

  MoveFailed = 601,
};

// Who, or what, has judged a file.
enum class SecurityType : int32_t {
  None = 0,
  DangerousFile = 1,
  UnknownFile = 2,
  TransferCheck = 4,
  ContentCheck = 5,
  SensitiveWords = 6,
};

// "eventType" in bags.
enum class GroupShareEventType : int32_t {
  NewTask = 1,
  TaskComplete = 2,
  TaskAbort = 3,
  TaskPause = 4,
  TaskResume = 5,
  StartProgress = 8,
  StateChange = 9,
  AllTasksPaused = 10,
  AllTasksResumed = 11,
  SecurityStateChange = 12,
  ForwardComplete = 13,
  FilesPicked = 14,
  FilesDropped = 16,
  DeleteAnswer = 17,
  UpdateTaskId = 18,  // Only between the two controls of a message.
};

// The order and the widths of the fields are the host's contract. Ticks are in milliseconds, hashes
// in lower-case hexadecimal.
struct tagFileTask {
  DWORD m_dwTaskId = 0;
  TaskType m_nTaskType = TaskType::Download;
  TaskState m_nTaskState = TaskState::Fresh;
  int32_t m_nErrorCode = 0;  // A key of the transfer-error table.
  TaskErrorType m_nErrorType = TaskErrorType::None;
  TaskErrorDetail m_nErrorDetail = TaskErrorDetail::None;
  int32_t m_nSdkRetCode = 0;
  int32_t m_nHttpStatusCode = 0;
  int32_t m_nSvrRetCode = 0;
  bool m_bPaused = false;
  WORD m_wBusId = 0;
  DWORD m_dwSpeedTick = 0;  // Of the last speed sample.
  DWORD m_dwStartTick = 0;
  DWORD m_dwHashStartTick = 0;
  DWORD m_dwHashEndTick = 0;
  DWORD m_dwSendRecvDuration = 0;
  DWORD m_dwGroupUin = 0;
  DWORD m_dwSelfUin = 0;
  SecurityType m_nSecurityType = SecurityType::None;
  int32_t m_nSecurityFlag = 0;
  BOOL m_bNetError = FALSE;
  DWORD m_dwTargetUin = 0;
  DWORD m_dwTargetType = 0;
  CZQStringW m_strRemotePath;
  CZQStringW m_strDestFolder;
  CZQStringW m_strLocalPath;  // An upload's source, a download's target.
  CZQStringW m_strTempFile;   // The working file of a download, as a plain path.
  CZQStringW m_strFileName;
  uint64_t m_u64FileSize = 0;
  uint64_t m_u64TransferredSize = 0;
  uint64_t m_u64SpeedSampleSize = 0;
  uint64_t m_u64Speed = 0;         // Bytes a second.
  uint64_t m_u64ResumeOffset = 0;  // What this run did not have to transfer.
  BOOL m_bFlashTransfer = FALSE;   // The server already held the file.
  CZQStringW m_strSvrIp;
  DWORD m_dwRetriedCount = 0;

  // An upload's parent folder on the server; for a folder and its files, the folder's remote path.
  CZQStringW m_strFolderPath;
  DownloadType m_nDownloadTaskType = DownloadType::SingleFile;
  DWORD m_dwFolderFileCount = 0;
  DWORD m_dwFolderFilesLeft = 0;
  Array m_pFolderFileList;  // {"strFolderFileRemote", "dwFolderFileSize", "fileName"}
  DWORD m_dwNextIndex = 0;
  DWORD m_dwReserved = 0;
  BOOL m_bSafeCheckFlag = FALSE;
  DWORD m_dwSafeCheckResult = 0;
  CZQStringW m_strFolderName;
  DWORD m_dwFolderTaskId = 0;
  uint64_t m_u64FolderSize = 0;
  DWORD m_dwCurrentFileTaskId = 0;
  CZQStringW m_strCurrentFileRemotePath;
  Array m_pFailedFileList;  // {"strFolderFileRemote", "strFolderFileName", "fileSize"}

  // The download address. The URL and the cookie are secrets.
  CZQStringW m_strUrlPath;
  WORD m_wPort = 0;  // 0 for the default.
  CZQStringW m_strUrl;
  CZQStringW m_strDns;
  CZQStringW m_strMd5;
  CZQStringW m_strSha;
  CZQStringW m_strSha3;
  CZQStringW m_strIp;
  CZQStringW m_strCookie;

  int32_t m_nRetCode = 0;
  CZQStringW m_strClientWording;
  Bag m_pExtraData;  // The caller's; may be null.
};
ASSERT_32_BIT_SIZE(tagFileTask, 280);

namespace Util::GroupShare {

// Whether a task in that state has come to its end, good or bad.
HOST_API BOOL IsTaskEnded(TaskState state);
HOST_API void PackTaskInfo(const tagFileTask& task, IZQData* data);

// Both tell the group-share extensions at once. What they write into `data` is the caller's to
// read.
HOST_API void NotifyTaskEvent(DWORD groupUin, GroupShareEventType event, const tagFileTask& task);
HOST_API void NotifyTaskEvent(DWORD groupUin, GroupShareEventType event, IZQData* data = nullptr);

}  // namespace Util::GroupShare
