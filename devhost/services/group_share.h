// The group-share library's way into the plug-in, and the groups as that library knows them.
#pragma once

#include "devhost/host.h"
#include "host/group_share.h"

namespace devhost {

struct AbortedUpload {
  DWORD groupUin;
  DWORD reason;

  friend bool operator==(const AbortedUpload&, const AbortedUpload&) = default;
};

class HOST_API GroupShare : public Service<IGroupShareService> {
 public:
  std::vector<AbortedUpload> abortedUploads;

  STDMETHODIMP GetGroup(DWORD groupUin, IZQGroup** group) override;
  STDMETHODIMP GetGroupCode(DWORD groupUin, DWORD* groupCode) override;
};

}  // namespace devhost
