#include "clouddrive/sdk/upload_wrapper.h"

#include "clouddrive/sdk/sdk_client.h"

STDMETHODIMP CPXUploadWrapper::Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version,
                                    LPCWSTR clientId, DWORD flags, DWORD appId) {
  return NoThrow([&] {
    if (s_retired) return E_FAIL;
    if (!s_sdk) {
      if (!LoadSdkObject(L"CPXUploadWrapper", CLSID_PXUploadSdk, IID_IPXUploadSdk,
                         s_sdk.PutVoid())) {
        return E_FAIL;
      }
      s_sdk->Init(root, client, platform, version, clientId, flags, appId);
      s_sdk->PassThrough1();
    }
    return s_sdk->SetNotifyTarget(KeepAlive()) == S_OK ? S_OK : E_FAIL;
  });
}

STDMETHODIMP CPXUploadWrapper::UnInit() {
  const auto sdk = std::move(s_sdk);
  if (!sdk) return E_FAIL;
  sdk->UnInit();
  return S_OK;
}

void CPXUploadWrapper::Retire() {
  s_retired = true;
  s_sdk.Reset();
}

void CPXUploadWrapper::EndWithHost() {
  s_retired = false;
  s_sdk.Reset();
}
