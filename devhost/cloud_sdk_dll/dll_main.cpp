// The stand-in for the cloud SDK's file. Its two objects live in the host, where tests reach them.
#include "atl/module.h"
#include "devhost/services/cloud_sdk/sdk_downloads.h"
#include "devhost/services/cloud_sdk/sdk_uploads.h"

namespace {

template <class Object>
HRESULT HandOutTheHosts(IUnknown* outer, REFIID iid, void** out) {
  return outer ? CLASS_E_NOAGGREGATION : devhost::The<Object>().QueryInterface(iid, out);
}

constexpr ATL::ObjectMapEntry kObjectMap[] = {
    {CLSID_PXDownloadSdk, HandOutTheHosts<devhost::SdkDownloads>},
    {CLSID_PXUploadSdk, HandOutTheHosts<devhost::SdkUploads>},
};

ATL::CAtlDllModule g_module(GUID{}, kObjectMap);

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return g_module.DllGetClassObject(clsid, iid, out);
}
