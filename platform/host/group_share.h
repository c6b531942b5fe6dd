// The host's group-share library, and the extension through which it reaches the group files.
#pragma once

#include "host/file_task.h"
#include "host/net.h"
#include "host/strings.h"

// Which of a picture message's two controls speaks.
enum class TaskCtrlEventSource : DWORD { PicFileProxy = 1, NormalCtrl = 2 };

// Every call goes to every extension; one that does not serve the method answers E_NOTIMPL.
struct IGroupShareExt : IUnknown {
  STDMETHOD(GetUploadFiles)(DWORD groupUin, IZQData*) PURE;
  STDMETHOD(UploadFiles)(DWORD groupUin, IZQData* options) PURE;
  STDMETHOD(UploadFilesEx)(DWORD groupUin, IZQData* request) PURE;
  STDMETHOD(DownloadFile)(DWORD groupUin, IZQData* request) PURE;
  STDMETHOD(DownloadFileByXQ)(DWORD groupUin, IZQData* request) PURE;
  STDMETHOD(DownloadMultiFiles)(DWORD groupUin, IZQData* request) PURE;
  STDMETHOD(DeleteFiles)(DWORD groupUin, IZQData* request) PURE;

  STDMETHOD(GetTaskList)(DWORD groupUin, IZQData* result) PURE;
  STDMETHOD(GetAllTaskList)(DWORD groupUin, IZQData* result) PURE;
  STDMETHOD(GetCompleteTaskList)(DWORD groupUin, IZQData* result) PURE;
  STDMETHOD(DeleteCompleteTask)(DWORD groupUin, DWORD taskId) PURE;
  STDMETHOD(GetTaskInfo)(DWORD groupUin, DWORD taskId, IZQData* result) PURE;

  // `task` is a packed task.
  STDMETHOD(PauseTask)(DWORD groupUin, IZQData* task) PURE;
  STDMETHOD(RemoveTask)(DWORD groupUin, IZQData* task) PURE;
  STDMETHOD(ResumeTask)(DWORD groupUin, IZQData* task) PURE;
  STDMETHOD(RetryUploadTask)(DWORD groupUin, DWORD taskId) PURE;
  STDMETHOD(RemoveTaskByFileId)(DWORD groupUin, LPCWSTR fileId) PURE;
  STDMETHOD(ContinueUploadTask)(DWORD groupUin, IZQData* file) PURE;

  STDMETHOD(OnGroupShareEvent)(DWORD groupUin, IZQData* event) PURE;
  STDMETHOD(WriteAmboTaskCtrlMsg)
  (DWORD senderUin, DWORD groupUin, IZQData* file, IZQData* options) PURE;
  STDMETHOD(PostFileForwardFeeds)
  (DWORD senderUin, DWORD groupUin, IZQData* file, IZQData* extra, IZQNetSendSink* sink) PURE;
  STDMETHOD(GroupDirectUploadFile)(DWORD groupUin, IZQData* request) PURE;
  RESERVED_SLOTS(25, 1);

  STDMETHOD(SaveGroupInfoInStorage)
  (DWORD groupUin, LPCWSTR localPath, LPCWSTR remotePath, TaskState state, BOOL downloaded) PURE;
  // Moves the group's entries out of the storage, into `entries`.
  STDMETHOD(FetchGroupInfo)(DWORD groupUin, IZQArray* entries) PURE;
  RESERVED_SLOTS(28, 2);

  STDMETHOD(OnGroupTaskCtrlEvent)
  (DWORD key, TaskCtrlEventSource source, IZQData* event, GroupShareEventType type) PURE;
  STDMETHOD(ClearGroupTaskCtrl)(DWORD groupUin) PURE;
  STDMETHOD(CheckFileUploading)(DWORD groupUin, LPCWSTR localPath, BOOL* uploading) PURE;
  STDMETHOD(IsFetchingUploadPrivilege)(DWORD groupCode, BOOL* fetching) PURE;
};
DECLARE_IID(IGroupShareExt, "3F2B9DC7-9BDF-47B5-9F8B-C5AD8BBC5ED7");

struct IZQGroup : IDispatch {
  RESERVED_SLOTS(7, 17);
  STDMETHOD(GetSelfRank)(BOOL* isAdministrator, BOOL* isOwner) PURE;
  STDMETHOD(GetMemberRank)(DWORD memberUin, BOOL* isAdministrator, BOOL* isOwner) PURE;
};
DECLARE_IID(IZQGroup, "4A7D19C6-E305-4B82-9F6A-C81D52E07B93");

struct IGroupShareService : IDispatch {
  RESERVED_SLOTS(7, 3);
  STDMETHOD(GetGroup)(DWORD groupUin, IZQGroup** group) PURE;
  RESERVED_SLOTS(11, 2);
  STDMETHOD(GetGroupCode)(DWORD groupUin, DWORD* groupCode) PURE;
};
DECLARE_IID(IGroupShareService, "76063A86-D553-44A6-AF7A-12AE87211AA7");

// The host's entries to IGroupShareExt. What comes of them is told by group-share events.
namespace Util::GroupShare {

// Without `saveToDefault` the user chooses the place first.
HOST_API void DownloadFile(DWORD groupUin, LPCWSTR remotePath, LPCWSTR fileName, uint64_t fileSize,
                           BOOL saveToDefault);
HOST_API void NewDownloadFile(DWORD groupUin, LPCWSTR remotePath, LPCWSTR fileName,
                              uint64_t fileSize, BOOL saveToDefault, BOOL isFolder,
                              IZQData* extraData);

// Leaves `task` as it is when there is no such task.
HOST_API void GetTaskInfo(DWORD groupUin, DWORD taskId, IZQData* task);
HOST_API void PauseTask(DWORD groupUin, DWORD taskId);
HOST_API void ResumeTask(DWORD groupUin, DWORD taskId);
HOST_API void CancelTask(DWORD groupUin, DWORD taskId);
HOST_API void RetryUploadTask(DWORD groupUin, DWORD taskId);

// An upload did not start. "dwRet" is 0 when the group forbids it, and 1 after a failure.
HOST_API void OnAbortUploadGroupFile(DWORD groupUin, IZQData* reason);

}  // namespace Util::GroupShare
