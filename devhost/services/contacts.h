// What the host knows of the user's membership.
#pragma once

#include "devhost/host.h"
#include "host/contact_info.h"

namespace devhost {

class HOST_API Contacts : public Service<IZQContactInfo> {
 public:
  WORD VipLevel() const { return m_vipLevel; }
  // 0 for none. Tells the contact-flag extensions.
  void SetVipLevel(WORD level);

  STDMETHODIMP GetInfo(DWORD uin, IZQData** info) override;

 private:
  WORD m_vipLevel = 0;
};

}  // namespace devhost
