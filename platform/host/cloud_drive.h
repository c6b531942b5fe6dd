// The cloud drive, as the rest of the host sees it.
#pragma once

#include "host/data.h"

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
