// The sink for the actions that a server pushes.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/server_action.h"

struct CServerConfigurableActionExt : Sink<IServerConfigurableActionExt> {
  SINK_EVENT(OnAction, 5);
};

// True when the host's id, which may be null, is `expected`.
inline bool IsAction(const GUID* id, REFGUID expected) { return id && *id == expected; }
