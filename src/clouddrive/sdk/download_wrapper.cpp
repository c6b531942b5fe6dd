#include "clouddrive/sdk/download_wrapper.h"

#include "clouddrive/sdk/sdk_client.h"
#include "frame/hostsdk/log.h"

STDMETHODIMP CPXDownloadWrapper::Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform,
                                      LPCWSTR version, LPCWSTR device, LPCWSTR clientId) {
  return NoThrow([&] {
    if (!s_sdk) {
      if (!LoadSdkObject(L"CPXDownloadWrapper", CLSID_PXDownloadSdk, IID_IPXDownloadSdk,
                         s_sdk.PutVoid())) {
        return E_FAIL;
      }
      s_sdk->Init(root, client, platform, version, device, clientId);
    }
    const HRESULT result = s_sdk->SetNotifyTarget(KeepAlive());
    if (result == S_OK) return S_OK;
    LogError(kCloudSdkLog, L"CPXDownloadWrapper::Init 3 failed:%d", result);
    return E_FAIL;
  });
}
