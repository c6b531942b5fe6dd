#include "clouddrive/sdk/sdk_client.h"

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "host/cloud_sdk.h"

CZQStringW SdkClient::Root() {
  return MakeOSRootPath(Util::Dir::GetAppDataDir() + L"Quorvex\\Mivo\\");
}

CZQStringW SdkClient::Version() { return CZQStringW::Format(L"%d", GetHostVersionNumber()); }

bool LoadSdkObject(LPCWSTR wrapper, REFCLSID clsid, REFIID iid, void** object) {
  const CZQStringW path = Util::Sys::GetProgramBinDir(GetPluginName()) + kCloudSdkFile;
  CComPtr<IUnknown> loaded;
  HRESULT hr = Util::Com::CreateObjectFromDllFile(path, clsid, iid, loaded.PutVoid());
  if (FAILED(hr) || !loaded) {
    LogError(kCloudSdkLog, L"%s::Init 1 failed:%ld", wrapper, hr);
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, loaded.PutVoid());
  }
  if (FAILED(hr)) {
    LogError(kCloudSdkLog, L"%s::Init 2 failed:%ld", wrapper, hr);
    return false;
  }
  *object = loaded.Detach();
  return true;
}
