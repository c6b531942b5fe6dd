// The groups and discussions that the user is in.
#pragma once

#include <set>

#include "devhost/host.h"
#include "host/groups.h"

namespace devhost {

struct Group {
  DWORD code = 0;
  std::map<DWORD, GroupRole> roles = {};  // Whoever is not listed is a member.
  bool anonymous = false;
  bool visiting = false;

  GroupRole RoleOf(DWORD uin) const {
    return roles.contains(uin) ? roles.at(uin) : GroupRole::Member;
  }
};

// Starts with kGroupUin, which Carol owns.
class HOST_API Groups : public Service<IZQUinKindService> {
 public:
  // Null for a group that the user is not in.
  Group* Find(DWORD groupUin);

  std::map<DWORD, Group> groups = {{kGroupUin, {kGroupCode, {{kCarol, GroupRole::Owner}}}}};
  std::set<DWORD> discussions;
  // The uins that Util::Group::GetGroupCodeByUin was asked about, for the callers that must ask it.
  std::vector<DWORD> groupCodeQuestions;

  STDMETHODIMP GetUinKind(DWORD uin, UinKind* kind) override;
};

}  // namespace devhost
