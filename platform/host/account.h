// The logged-in user, and what the server has configured for them.
#pragma once

#include "host/data.h"
#include "host/strings.h"

enum class ContactStatus : WORD { Online = 10, Offline = 20, Away = 30 };

enum class ContactEventKind : int { StatusChanged = 1 };

struct IZQContactIMStatusEvtExt : IUnknown {
  STDMETHOD(OnContactIMStatusEvt)(ContactEventKind kind, DWORD uin, IZQData* data) PURE;
  RESERVED_SLOTS(4, 1);
};
DECLARE_IID(IZQContactIMStatusEvtExt, "65FDDA98-1AF6-4A28-BBA4-D6C668F0514E");

// Its values are secrets: they must never reach a log.
struct IZQLoginInfo : IDispatch {
  RESERVED_SLOTS(7, 8);
  STDMETHOD(GetBuffer)(LPCSTR key, IZQBuffer** value) PURE;
};
DECLARE_IID(IZQLoginInfo, "3A990F4E-95BC-4F00-AE52-FDD9FBFF303E");

struct IZQServerConfig : IUnknown {
  RESERVED_SLOTS(3, 2);
  STDMETHOD(GetConfigData)(DWORD item, IZQData** data) PURE;
};
DECLARE_IID(IZQServerConfig, "28F7B4EB-A313-4F2E-BE54-9ABE12E2C1BB");

struct IZQCommonServerConfig : IUnknown {
  // The item's "CommonServerConfig_bufContent" is XML in UTF-8.
  STDMETHOD(GetConfig)(DWORD type, DWORD id, IZQData** data) PURE;
};
DECLARE_IID(IZQCommonServerConfig, "B5D6269F-9025-4EE3-99A9-33DA9F4EC005");

namespace Util::Contact {

HOST_API DWORD GetSelfUin();
HOST_API ContactStatus GetStatus(DWORD uin);
HOST_API BOOL IsOnline(DWORD uin);
HOST_API CZQStringW GetNickname(DWORD uin);
HOST_API CZQStringW GetPublicName(DWORD uin);

}  // namespace Util::Contact

namespace Util::Misc {

HOST_API BOOL IsRichServerControlBitOn(DWORD bit, BOOL fallback);
// A secret.
HOST_API CZQStringW Get32ByteValueAddedSign();

}  // namespace Util::Misc

namespace Util::URL {

// Adds the properties with which a URL is signed for the user: "UIN" and the secret "SIGN".
HOST_API void GetSignFmt(CFmtString& format);

}  // namespace Util::URL
