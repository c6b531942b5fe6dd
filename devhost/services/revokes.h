// The host's side of revoking: it hears each revoke begin and end, and takes the message back.
#pragma once

#include <optional>

#include "devhost/host.h"
#include "host/bag.h"
#include "host/revoke.h"

namespace devhost {

struct Revoke {
  DWORD uin;
  Bag data;  // Null for a delete that somebody else asked for.
  std::optional<RevokeMessage::Result> result = {};
};

class HOST_API Revokes : public Service<> {
 public:
  Revokes();

  std::vector<Revoke> all;
};

}  // namespace devhost
