#include "frame/hostsdk/groupshare/transfer_errors.h"

#include <algorithm>

#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/host_access.h"
#include "host/task_event.h"

namespace {

struct TransferError {
  int32_t code;
  LPCWSTR textKey;
};

// Server results, WinINet's errors (12002 to 12164) and the plug-in's own checks (22000 to 22012).
constexpr TransferError kTransferErrors[] = {
    {20020, L"NewShare_Error001"},
    {30007, L"NewShare_Error002"},
    {30102, L"NewShare_Error003"},
    {30103, L"NewShare_Error004"},
    {30112, L"NewShare_Error005"},
    {301122, L"NewShare_Error006"},
    {301123, L"NewShare_Error007"},
    {30113, L"NewShare_Error008"},
    {30114, L"NewShare_Error009"},
    {-10, L"NewShare_Error010"},
    {-1, L"NewShare_Error011"},
    {-15, L"NewShare_Error012"},
    {12002, L"NewShare_Error013"},
    {12007, L"NewShare_Error014"},
    {12012, L"NewShare_Error015"},
    {12017, L"NewShare_Error016"},
    {12029, L"NewShare_Error017"},
    {12030, L"NewShare_Error018"},
    {12031, L"NewShare_Error019"},
    {12159, L"NewShare_Error020"},
    {12063, L"NewShare_Error021"},
    {12164, L"NewShare_Error022"},
    {15001, L"NewShare_Error023"},
    {15002, L"NewShare_Error024"},
    {15003, L"NewShare_Error025"},
    {15004, L"NewShare_Error026"},
    {15005, L"NewShare_Error027"},
    {15006, L"NewShare_Error028"},
    {30000, L"NewShare_Error029"},
    {2, L"NewShare_Error030"},
    {3, L"NewShare_Error031"},
    {22000, L"NewShare_Error032"},
    {22001, L"NewShare_Error033"},
    {22002, L"NewShare_Error034"},
    {22003, L"NewShare_Error035"},
    {22004, L"NewShare_Error036"},
    {22005, L"NewShare_Error037"},
    {22006, L"NewShare_Error038"},
    {22007, L"NewShare_Error039"},
    {22008, L"NewShare_Error040"},
    {22009, L"NewShare_Error041"},
    {22010, L"NewShare_Error042"},
    {22011, L"NewShare_Error043"},
    {22012, L"NewShare_Error044"},
    {-10000, L"NewShare_Security_Error_Danger_File"},
    {-10001, L"NewShare_Security_Error_Unknown_File"},
    {-10002, L"NewShare_Security_Error_Vrx"},
    {-1000, L"SharedFileDeleted"},
};

}  // namespace

CZQStringW GetTransferErrorText(int32_t code) {
  const auto* error = std::ranges::find(kTransferErrors, code, &TransferError::code);
  return error == std::end(kTransferErrors) ? CZQStringW() : LoadText(error->textKey);
}

void FireTaskEventError(DWORD dwUin, const CZQStringW& text) {
  const Bag event = Bag::Create().Set("dwEventID", kTaskErrorEvent).Set("strError", text);
  if (event) FanOut(L"OnTaskEvent(dwUin, pData)", &ITaskEventExt::OnTaskEvent, dwUin, event);
}

void FireTaskEventErrorByCode(DWORD dwUin, int32_t code) {
  FireTaskEventError(dwUin, GetTransferErrorText(code));
}
