// The share frame: the host's view of a file outside a chat's own message list.
#pragma once

#include "host/ui.h"

enum class ShareFrameType : int { GroupFile = 2, DownloadMessage = 3 };

enum class ShareFrameAction : int { UploadToGroup = 1 };

struct IShareFrameExt : IUnknown {
  STDMETHOD(OnFrameCreate)(ShareFrameType type, IZQData* data, IYKFrame* parent) PURE;
  RESERVED_SLOTS(4, 1);
  STDMETHOD(OnDoAction)(ShareFrameAction action, IZQData* data) PURE;
};
DECLARE_IID(IShareFrameExt, "325710C0-8CD4-4604-B270-74AEB95EF919");
