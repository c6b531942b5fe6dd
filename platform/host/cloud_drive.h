// The cloud drive, as the rest of the host sees it.
#pragma once

#include <oleidl.h>

#include <vector>

#include "host/data.h"
#include "host/strings.h"

// Its entry in the app box.
inline constexpr GUID kCloudDriveApp = ATL::Guid("EAAA297C-5A6F-4E06-90B2-9C1DE3ECA094");
inline constexpr DWORD kCloudDriveAppId = 10018;

enum class NubiletEvent : int { OpenWithLoginId = 0 };

// Each of these opens the cloud drive's window, unless it is open.
struct INubiletExt : IUnknown {
  STDMETHOD(UploadFile)(LPCWSTR localPath, IZQData*, LPARAM) PURE;
  STDMETHOD(UploadGroupFile)(LPCWSTR localPath, IZQData*, LPARAM) PURE;
  STDMETHOD(ExploreFile)(LPCWSTR directory, IZQData*, LPARAM) PURE;
  STDMETHOD(ExploreGroupFile)(LPCWSTR directoryOrFileId, IZQData*, LPARAM) PURE;
  STDMETHOD(OnEvent)(NubiletEvent event, IZQData* data) PURE;
};
DECLARE_IID(INubiletExt, "20DA1FC1-2A58-4497-A0BB-8E288DE9FFB9");

// The host's online preview of cloud documents.
struct IFileViewService : IUnknown {
  STDMETHOD(RequestPreview)(int kind, REFGUID caller, IZQData* file) PURE;
};
DECLARE_IID(IFileViewService, "61C4CF43-305A-4704-8288-8E750E8EA754");

// Lists of cloud files, as a drag carries them to a chat.
namespace CloudFile {

enum class Kind : int { CloudDrive = 1 };

struct CloudFileInfo {
  Kind kind;
  CZQStringW fileId;
  CZQStringW name;
  uint64_t size;
  bool isFolder;
};

// The data object keeps a copy of `medium`, which the caller releases.
HOST_API BOOL WriteCloudFileInfo(DWORD uin, IDataObject* data, LPCWSTR format,
                                 const std::vector<CloudFileInfo>& files, STGMEDIUM* medium);
// From the bag of a chat's drop event.
HOST_API BOOL GetCloudFileList(IZQData* event, uint64_t& uin, CZQStringW& format,
                               std::vector<CloudFileInfo>& files);

}  // namespace CloudFile
