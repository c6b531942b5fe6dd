// Taking a group file back as a user does: from its message's menu, answering yes.
#pragma once

#include "devhost/services/transfer/group_space.h"

namespace devhost {

enum class RevokeOutcome { Done, NotOffered, Failed };

RevokeOutcome RevokeFromMenu(const SharedFile& file);

}  // namespace devhost
