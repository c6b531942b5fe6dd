// Stashbay.dll's module object and its four exports. The module holds no lock that could fail to
// initialise, so the runtime's own entry point, which accepts every notification, is enough.
#include "atl/guid.h"
#include "frame/object_map.h"

namespace {

class CStashbayModule : public ATL::CAtlDllModule {
 public:
  CStashbayModule() : CAtlDllModule(kLibId, GetObjectMap()) {
    // The host's cloud-file lists know the format by this name; the plug-in offers nothing under
    // it.
    RegisterClipboardFormatW(L"Mivo_CloudFile_Clipboard_Format");
  }

 private:
  static constexpr GUID kLibId = ATL::Guid("C02CBF15-EE24-4994-811A-C01089CC5A74");
};

CStashbayModule g_module;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return g_module.DllGetClassObject(clsid, iid, out);
}

STDAPI DllCanUnloadNow() { return CStashbayModule::DllCanUnloadNow(); }

STDAPI DllRegisterServer() { return g_module.DllRegisterServer(); }

STDAPI DllUnregisterServer() { return g_module.DllUnregisterServer(); }
