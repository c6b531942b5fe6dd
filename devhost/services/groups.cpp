#include "devhost/services/groups.h"

#include "host/account.h"

namespace devhost {

Group* Groups::Find(DWORD groupUin) {
  const auto group = groups.find(groupUin);
  return group == groups.end() ? nullptr : &group->second;
}

STDMETHODIMP Groups::GetUinKind(DWORD uin, UinKind* kind) {
  if (Find(uin)) return Give(kind, UinKind::Group);
  const bool buddy = uin == kAlice || uin == kBob || uin == kCarol;
  return Give(kind, buddy ? UinKind::Buddy : UinKind::Unknown);
}

}  // namespace devhost

namespace Util::Group {

using devhost::Groups;
using devhost::The;

DWORD GetCodeByUin(DWORD groupUin) {
  const auto* group = The<Groups>().Find(groupUin);
  return group ? group->code : 0;
}

DWORD GetUinByCode(DWORD groupCode) {
  for (const auto& [uin, group] : The<Groups>().groups) {
    if (group.code == groupCode) return uin;
  }
  return 0;
}

DWORD GetGroupCodeByUin(DWORD groupUin) {
  The<Groups>().groupCodeQuestions.push_back(groupUin);
  return GetCodeByUin(groupUin);
}

BOOL IsGroupExist(DWORD uin) { return The<Groups>().Find(uin) != nullptr; }

BOOL IsDiscussExist(DWORD uin) { return The<Groups>().discussions.contains(uin); }

BOOL IsAnonymousGroup(uint64_t groupUin) {
  const auto* group = The<Groups>().Find(static_cast<DWORD>(groupUin));
  return group && group->anonymous;
}

BOOL IsVisitorInPublicGroup(DWORD groupUin) {
  const auto* group = The<Groups>().Find(groupUin);
  return group && group->visiting;
}

GroupRole GetSelfRole(DWORD groupUin) {
  const auto* group = The<Groups>().Find(groupUin);
  return group ? group->RoleOf(Contact::GetSelfUin()) : GroupRole::Unknown;
}

BOOL GetIsUserAdminOrCreator(DWORD groupUin, DWORD memberUin, BOOL& isAdministrator,
                             BOOL& isOwner) {
  const auto* group = The<Groups>().Find(groupUin);
  isAdministrator = group && group->RoleOf(memberUin) == GroupRole::Administrator;
  isOwner = group && group->RoleOf(memberUin) == GroupRole::Owner;
  return group != nullptr;
}

}  // namespace Util::Group
