// A contact's flags and details, and the changes of the user's login signature.
#pragma once

#include "host/data.h"

enum class ContactFlag : DWORD { Vip = 4 };

enum class ContactFlagKind : BYTE { Membership = 2 };

// Registered with an "info" list of {"type": the kind, as text}.
struct IZQIMContactFlagEvent : IUnknown {
  // Each of the contacts is a bag with "dwUin".
  STDMETHOD(OnIMContactFlagChange)(ContactFlagKind kind, IZQArray* contacts, ContactFlag flag) PURE;
  RESERVED_SLOTS(4, 2);
};
DECLARE_IID(IZQIMContactFlagEvent, "E77B4EA3-FAAC-4F0C-8DDB-93950F69338C");

// Registered with an "info" list of {"type": the login value's key}.
struct IZQSignatureEventExt : IUnknown {
  STDMETHOD(OnSignatureChange)(LPARAM, LPARAM, LPARAM, LPARAM) PURE;
};
DECLARE_IID(IZQSignatureEventExt, "E9D4366A-E0EE-4E40-A49B-FE841F6C55EB");

struct IZQContactInfo : IUnknown {
  STDMETHOD(GetInfo)(DWORD uin, IZQData** info) PURE;
};
DECLARE_IID(IZQContactInfo, "9375394D-1837-4944-828C-530D24A53B40");

namespace Util::Contact {

HOST_API BOOL IsFlagValid(DWORD uin, ContactFlag flag);

}  // namespace Util::Contact
