// What the main extension asks of a group's handler (CLSID_GroupShareHandler). In-process only.
#pragma once

#include <vector>

#include "host/data.h"
#include "host/strings.h"

struct IGroupShareHandler : IDispatch {
  // After SetGroupUin and SetGroupCode.
  STDMETHOD(Init)() PURE;
  STDMETHOD(Reserved)() PURE;
  STDMETHOD(SetGroupUin)(DWORD groupUin) PURE;
  STDMETHOD(GetGroupUin)(DWORD* groupUin) PURE;
  STDMETHOD(SetGroupCode)(DWORD groupCode) PURE;

  // Both return at once; where the files go is settled later.
  STDMETHOD(DownloadFile)
  (CZQStringW remotePath, CZQStringW fileName, uint64_t fileSize, BOOL saveToDefault, BOOL isFolder,
   IZQData* extra) PURE;
  STDMETHOD(DownloadMultiFiles)(IZQData* request) PURE;
  STDMETHOD(UploadFiles)
  (std::vector<CZQStringW> localPaths, CZQStringW parentFolderId, CZQStringW destFolder,
   DWORD busChoice, DWORD entrance, BOOL noFeed, IZQData* extra) PURE;

  STDMETHOD(CanCloseChatTab)(BOOL* canClose, BOOL ask) PURE;
  STDMETHOD(GetTaskInfo)(DWORD taskId, IZQData* info) PURE;
  // Each sets "taskArray", unless there is no such task.
  STDMETHOD(GetTaskList)(IZQData* result) PURE;
  STDMETHOD(GetAllTaskList)(IZQData* result) PURE;
  STDMETHOD(GetCompleteTaskList)(IZQData* result) PURE;
  STDMETHOD(DeleteCompleteTask)(DWORD taskId) PURE;
  // Closes the handler's boxes.
  STDMETHOD(UnInit)() PURE;
  STDMETHOD(CheckFileUploading)(CZQStringW localPath, BOOL* uploading) PURE;
  STDMETHOD(DeleteFiles)(IZQData* request) PURE;
  // The downloads only; uploads end with the handler.
  STDMETHOD(RemoveAllTasks)() PURE;
};
DECLARE_IID(IGroupShareHandler, "8D328FF5-B4B2-4868-A0C0-84D616AC8AC9");
