// The host's rich picture objects, which draw a picture or video in a chat. One that shows a group
// file leaves the file's transfer and its commands to the plug-in, and is known by its job id.
#pragma once

#include "host/task_ctrl.h"

enum class RichPictureKind : int { GroupFile = 2 };

enum class PictureAction : int {
  Open = 1,
  OpenFolder = 2,
  Forward = 3,
  SendToDevice = 4,
  SaveToCloud = 5,
  ShowGroupFiles = 6,
  Copy = 7,
  Download = 8,
  DownloadAtOnce = 9,  // Asks where to save.
  Revoke = 11,
  Collect = 13,
  ResumeUpload = 15,
  PauseUpload = 16,
  PauseDownload = 17,
  AskState = 100,  // Fills in "nStatus", "bIsCanBeRevoked" and "bIsUploadNotComplete".
  AnnounceDownload = 201,
  AskIdentity = 202,  // Fills in "dwMsgTime", "dwMsgRand" and "SupportAction".
};

struct IZQRichPicFileEventNotifyExt : IUnknown {
  STDMETHOD(OnOleObjCreate)(RichPictureKind kind, DWORD jobId, UINT_PTR, UINT_PTR, IZQData*) PURE;
  STDMETHOD(OnOleObjDelete)(RichPictureKind kind, DWORD jobId) PURE;
  STDMETHOD(OnOleObjUpdate)(RichPictureKind kind, DWORD jobId, IZQData* data) PURE;
  STDMETHOD(OnCmd)(RichPictureKind kind, DWORD jobId, PictureAction action, IZQData* data) PURE;
};
DECLARE_IID(IZQRichPicFileEventNotifyExt, "399C1EB6-4252-4D8A-A0D7-CA7EFC4F3434");

// The control that stands behind a picture object.
struct IGroupPicFileTaskCtrl : IGroupFileTaskCtrl {
  // S_FALSE when the user is offline or a question lacks its bag.
  STDMETHOD(DoAction)(PictureAction action, IZQData* data) PURE;
};
DECLARE_IID(IGroupPicFileTaskCtrl, "1CEDB786-0161-47FA-AD31-183102B6BFAF");

// The `code` of a transfer that was cancelled, or that failed without an error code. Success is 0.
inline constexpr int kPictureTransferEnded = -1;

// How the picture objects hear of their files' transfers.
struct IPicFileTransferExt : IUnknown {
  RESERVED_SLOTS(3, 1);
  STDMETHOD(OnProgress)
  (DWORD groupUin, DWORD jobId, DWORD size, DWORD done, DWORD, DWORD speed) PURE;
  STDMETHOD(OnComplete)(DWORD groupUin, DWORD jobId, int code, IZQData* result) PURE;
  RESERVED_SLOTS(6, 2);
  STDMETHOD(OnGetGroupFileThumbnail)
  (DWORD groupUin, DWORD jobId, int code, LPCWSTR path, UINT_PTR) PURE;
};
DECLARE_IID(IPicFileTransferExt, "FF9D9BF4-790A-4B24-B512-531BB7DA6DA4");
