// What a plug-in hears of a group's window: its apps and the tabs of its toolbar.
#pragma once

#include "host/data.h"

// There are others.
enum class GroupTab : DWORD { Chat = 173, Files = 175 };

struct IAppGroupToolbarCtrlEvtExt : IUnknown {
  STDMETHOD(OnTabBtnSelChanged)(DWORD groupUin, LPARAM, GroupTab tab) PURE;
  RESERVED_SLOTS(4, 4);
};
DECLARE_IID(IAppGroupToolbarCtrlEvtExt, "B04B2457-545B-4BB6-A988-377693073731");

struct IGroupPluginAppExt : IUnknown {
  STDMETHOD(OnRunApp)(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, DWORD groupUin) PURE;
  RESERVED_SLOTS(4, 1);
};
DECLARE_IID(IGroupPluginAppExt, "B8C63B46-610E-40F6-BF5F-B5A37D7D298D");

struct IPreloadGroupAmboExt : IUnknown {
  RESERVED_SLOTS(3, 1);
};
DECLARE_IID(IPreloadGroupAmboExt, "01E4DC87-5022-4B9F-96E3-E36134EE495C");
