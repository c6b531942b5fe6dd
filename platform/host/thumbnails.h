// Small pictures that stand for picture and video files.
#pragma once

#include "host/data.h"

enum class ThumbnailKind : int { GroupFile = 6 };

enum class ThumbnailState : int { None = 0, Pending = 1, Ready = 4 };

// One or the other comes: for a thumbnail made from a local file, or for one that was fetched.
struct IFileThumbnailSink : IUnknown {
  STDMETHOD(OnGenThumbnailFinish)(int error, LPCWSTR key, LPCWSTR path, LPARAM) PURE;
  STDMETHOD(OnTransThumbnailFinish)(int error, LPCWSTR key, LPCWSTR path, LPARAM) PURE;
};
DECLARE_IID(IFileThumbnailSink, "C509CCE8-6273-430C-9696-08DCF8C17CCB");

struct IGroupThumbnailService : IUnknown {
  RESERVED_SLOTS(3, 2);
  // `file` is a local path or a name; `request` holds "dwGroupId", "remotePath", "fileName" and
  // "fileSize". Unless the state is Ready, the path comes later to `sink`, which may be null.
  STDMETHOD(GetThumbnail)
  (ThumbnailKind kind, LPCWSTR file, LPCWSTR key, IZQData* request, IFileThumbnailSink* sink,
   ThumbnailState* state, BSTR* path, DWORD flags) PURE;
};
DECLARE_IID(IGroupThumbnailService, "18076101-D5A5-465D-8C59-C93459F429E6");
