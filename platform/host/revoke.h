// Taking a message back.
#pragma once

#include "host/data.h"

namespace RevokeMessage {

enum class SessionType : int { SESSION_TYPE_BUDDY = 0, SESSION_TYPE_GROUP = 1 };

// "uint32_result" of a completed revoke.
enum class Result : int { Done = 0, Refused = -1, NoCustomData = -2 };

}  // namespace RevokeMessage

// Both calls of one revoke get the same `revokeData`, which the extensions may fill.
struct IRevokeMessageExt : IUnknown {
  STDMETHOD(OnBeginRevoke)
  (RevokeMessage::SessionType type, DWORD uin, IZQData* revokeData, IZQData* extra) PURE;
  RESERVED_SLOTS(4, 1);
  STDMETHOD(OnRevokeComplete)
  (RevokeMessage::SessionType type, DWORD uin, IZQData* revokeData, IZQData* result,
   IZQData* extra) PURE;
};
DECLARE_IID(IRevokeMessageExt, "16426733-00EB-4DD2-AC06-4F2759200303");

struct IRevokeMessageNotifyEventExt : IUnknown {
  // The server has confirmed the message of a file that this client uploaded. Only with the custom
  // data in its head can that message be taken back.
  STDMETHOD(OnUpdateFileMsgPack4AmboUploadCtrl)
  (RevokeMessage::SessionType type, DWORD uin, DWORD msgTime, UINT_PTR, LPCWSTR fileId,
   IZQData* customData) PURE;
};
DECLARE_IID(IRevokeMessageNotifyEventExt, "D0DAF351-3219-4A8A-8270-0F570E6033EF");
