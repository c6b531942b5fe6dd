/*
 * Keeps one membership level, for the user's own account, and offers it as data through GetInfo,
 * as a yes-or-no test through IsFlagValid and as an event when it is set.
 */
#include "devhost/services/contacts.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "host/account.h"

namespace devhost {

void Contacts::SetVipLevel(WORD level) {
  // Stored before the event, so a listener that asks for the level gets the new one.
  m_vipLevel = level;
  const Bag self = Bag::Create().Set("dwUin", Util::Contact::GetSelfUin());
  The<Core>().Notify(&IZQIMContactFlagEvent::OnIMContactFlagChange, ContactFlagKind::Membership,
                     Array::Create().Append(self), ContactFlag::Vip);
}

STDMETHODIMP Contacts::GetInfo(DWORD uin, IZQData** info) {
  if (uin != Util::Contact::GetSelfUin() || Fails("contact.info")) return E_FAIL;
  return Bag::Create().Set("wMivoVipLevel", m_vipLevel).HandOut(info);
}

}  // namespace devhost

BOOL Util::Contact::IsFlagValid(DWORD uin, ContactFlag flag) {
  return uin == GetSelfUin() && flag == ContactFlag::Vip &&
         devhost::The<devhost::Contacts>().VipLevel() > 0;
}
