// Groups and their members. A group has a uin inside the host and a code, its public number.
#pragma once

#include "host/api.h"

enum class GroupRole : DWORD { Unknown = 0, Owner = 1, Administrator = 2, Member = 3 };

enum class UinKind : int { Unknown = 0, Buddy = 1, Stranger = 2, Group = 3 };

struct IZQUinKindService : IUnknown {
  STDMETHOD(GetUinKind)(DWORD uin, UinKind* kind) PURE;
};
DECLARE_IID(IZQUinKindService, "27F36E1E-8321-4A15-916B-D058CAF157B2");

namespace Util::Group {

// Both give 0 for a group that the user is not in.
HOST_API DWORD GetCodeByUin(DWORD groupUin);
HOST_API DWORD GetUinByCode(DWORD groupCode);

HOST_API BOOL IsGroupExist(DWORD uin);
HOST_API BOOL IsDiscussExist(DWORD uin);
HOST_API BOOL IsAnonymousGroup(uint64_t groupUin);
HOST_API BOOL IsVisitorInPublicGroup(DWORD groupUin);

HOST_API GroupRole GetSelfRole(DWORD groupUin);
HOST_API BOOL GetIsUserAdminOrCreator(DWORD groupUin, DWORD memberUin, BOOL& isAdministrator,
                                      BOOL& isOwner);
// The group's code as the collection, the cloud drive, the files tab and the feeds take it.
HOST_API DWORD GetGroupCodeByUin(DWORD groupUin);

}  // namespace Util::Group
