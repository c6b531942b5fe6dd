/*
 * Stores the host's core object at startup, before the other extensions are told of it, and at
 * shutdown or destruction ends waiting work before that object is dropped.
 */
#include "frame/stashbay_entry.h"

#include "atl/no_throw.h"
#include "clouddrive/sdk/quit_action.h"
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/host_access.h"
#include "groupfile/controls/revoke_flow.h"

namespace {

void AnnounceStartup(IZQCore* host) {
  CComPtr<IZQDataRead> info;
  host->GetPluginInfo(info.Put());
  const Bag members = Bag::Create();
  if (!info || !members) return;

  info->CopyTo(members);
  Util::Convert::ConvertZQDataStringBundle(members);
  FanOut(L"OnPluginStartup(strPluginName.GetBSTR())", &IPluginStartupExt::OnPluginStartup,
         CZQBSTR(members.GetString("name")).Get());
}

// What still waits for the host is ended while it is known.
void LetHostGo() {
  // Runs at shutdown and again in the destructor, so each step must bear being repeated.
  NoThrow([] { RevokeFlow::CompleteOrphanedRevokes(); });
  CQuitAction::EndWithHost();
  SetPluginHost(nullptr);
}

}  // namespace

CStashbayEntry::~CStashbayEntry() { LetHostGo(); }

STDMETHODIMP CStashbayEntry::OnPluginStartup(IZQCore* host, LPARAM) {
  SetPluginHost(host);
  if (host) NoThrow([host] { AnnounceStartup(host); });
  // A null host or an announcement that fails still counts as a successful startup.
  return S_OK;
}

STDMETHODIMP CStashbayEntry::OnPluginShutdown() {
  LetHostGo();
  return S_OK;
}
