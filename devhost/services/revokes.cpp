/*
 * Keeps the Revokes service's list of group revokes up to date and has revoked messages taken
 * back. A listener registered with the core appends an entry when a revoke begins and fills in its
 * result when it completes. Other session types get E_INVALIDARG and leave no entry.
 */
#include "devhost/services/revokes.h"

#include "devhost/core.h"
#include "devhost/libs/loop.h"
#include "devhost/services/messages.h"

namespace devhost {
namespace {

using RevokeMessage::Result;
using RevokeMessage::SessionType;

struct RevokeListener : Listener<IRevokeMessageExt> {
  STDMETHODIMP OnBeginRevoke(SessionType type, DWORD uin, IZQData* data, IZQData*) override {
    if (type != SessionType::SESSION_TYPE_GROUP || !data) return E_INVALIDARG;
    The<Revokes>().all.push_back({uin, data});
    return S_OK;
  }

  STDMETHODIMP OnRevokeComplete(SessionType type, DWORD uin, IZQData* data, IZQData* result,
                                IZQData*) override {
    if (type != SessionType::SESSION_TYPE_GROUP) return E_INVALIDARG;
    std::vector<Revoke>& all = The<Revokes>().all;
    // The same data can be revoked again after a refusal, so an entry that already has its result
    // is passed over.
    auto revoke = std::ranges::find_if(
        all, [data](const Revoke& begun) { return begun.data == data && !begun.result; });
    // A completion whose beginning was not recorded gets an entry of its own.
    if (revoke == all.end()) revoke = all.insert(all.end(), {uin, data});
    revoke->result = Bag(result).GetEnum("uint32_result", Result::Refused);
    if (revoke->result == Result::Done) The<Loop>().Post([] { The<Messages>().RemoveRevoked(); });
    return S_OK;
  }
};

}  // namespace

Revokes::Revokes() { The<Core>().AddListener<RevokeListener>(); }

}  // namespace devhost
