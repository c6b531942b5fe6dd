// The host's message packs. An element's data bag holds all that it was given: "strText",
// "strPath", "guidFrame", "strPlugin", "pInfoData", "pCustomData", "bufXml" and "bCompressed".
#pragma once

#include "host/bag.h"
#include "host/msg_pack.h"

namespace devhost {

// For the host's own use: unlike Util::Msg::CreateMsgPack it cannot fail.
HOST_API CComPtr<IZQMsgPack> NewMsgPack();
// Null for no pack.
HOST_API Bag HeadOf(IZQMsgPack* pack);

}  // namespace devhost
