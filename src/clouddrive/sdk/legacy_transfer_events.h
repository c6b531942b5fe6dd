// The events of a legacy transfer object, as the page expects them.
#pragma once

#include "clouddrive/sdk/transfer_interfaces.h"
#include "host/cloud_sdk.h"

struct TransferEvent {
  VrxEvent type;
  int localId;
  CZQStringW json;
};

// Nothing for an event of an unknown type.
std::optional<TransferEvent> TranslateLegacyEvent(ILegacyTransferEvent& event);
