// The app box: its entries, and the user who opens one.
#pragma once

#include "devhost/plugin.h"
#include "host/app_box.h"
#include "host/bag.h"

namespace devhost::app_box {

// `provider` is the class of the component that the entry or the app belongs to.
inline Bag Entry(REFCLSID provider) {
  Bag info;
  const auto entity = The<Plugin>().Extension<IZQTrellinEntityExt>(provider, kAppBoxEntityPoint);
  if (entity) entity->GetEntityInfo(GUID{}, info.Put());
  return info;
}

inline HRESULT Open(REFCLSID provider, DWORD appId) {
  const auto logic = The<Plugin>().Extension<IAppLogicExt>(provider);
  BOOL handled = FALSE;
  return logic ? logic->OnAppActive(appId, Bag::Create(), &handled) : E_NOINTERFACE;
}

}  // namespace devhost::app_box
