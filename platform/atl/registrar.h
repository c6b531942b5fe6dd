// A class's entries under HKEY_CLASSES_ROOT.
#pragma once

#include <windows.h>

namespace ATL {

struct ClassRegistration {
  const wchar_t* description;
  const wchar_t* progId;  // Without a version; "<progId>.1" is written beside it.
  const wchar_t* threadingModel;
};

HRESULT RegisterComClass(REFCLSID clsid, REFGUID libId, const ClassRegistration& registration);
HRESULT UnregisterComClass(REFCLSID clsid, const ClassRegistration& registration);

}  // namespace ATL
