// Hashes and uploads files through the cloud SDK, and words its notifications as JSON for the page.
#pragma once

#include "clouddrive/sdk/sdk_interfaces.h"
#include "clouddrive/sdk/transfer_interfaces.h"
#include "clouddrive/sdk/upload_registry.h"
#include "frame/hostsdk/json.h"

class CIEVrxWrapper : public CComObjectRoot,
                      public IDispatchImpl<IIEVrxWrapper>,
                      public IProvideClassInfoImpl {
 public:
  COM_MAP(IIEVrxWrapper, IDispatch, IProvideClassInfo);

  CIEVrxWrapper();

  // Where a legacy transfer object would deliver its events.
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                      UINT*) override;

  STDMETHODIMP Init() override;
  STDMETHODIMP UnInit() override;
  STDMETHODIMP SetEventSink(IIEVrxEventSink* sink) override;
  STDMETHODIMP FileSign(LPCWSTR path, VARIANT, int* signId) override;
  STDMETHODIMP StopFileSign(int signId, int*) override;
  STDMETHODIMP UploadFile(LPCWSTR, int, LPCWSTR, LPCWSTR, LPCWSTR path, LPCWSTR, VARIANT,
                          int*) override;
  STDMETHODIMP UploadFileV2(LPCWSTR, int, LPCWSTR, LPCWSTR, LPCWSTR path, LPCWSTR, VARIANT, DWORD,
                            DWORD, int*) override;
  STDMETHODIMP UploadFileV3(LPCWSTR server, int port, LPCWSTR checkKey, LPCWSTR fileId,
                            LPCWSTR extra, int secure, int signId, int* uploadId) override;
  STDMETHODIMP StopUpload(int uploadId, int* result) override;
  STDMETHODIMP CancelAll() override;
  STDMETHODIMP ReleaseExitHold() override;

 private:
  // Runs `work` with the SDK loaded, loading it if need be, and with exceptions stopped.
  template <class Work>
  HRESULT WithSdk(Work work);
  HRESULT StartUpload(const CZQStringW& signKey, const CZQStringW& uploadKey, int id);

  void OnUploadCancelled(LPCWSTR uploadKey);
  HRESULT OnUploadProgress(LPCWSTR uploadKey, PXUploadProgress progress);
  HRESULT OnUploadFinish(LPCWSTR uploadKey, int error, LPCWSTR message);
  HRESULT CaclSHAProgress(LPCWSTR signKey, int64_t total, int64_t done);
  HRESULT CalcSHAFinish(LPCWSTR signKey, const LPCWSTR* shas, int count, int error, int64_t size);
  HRESULT Fire(VrxEvent type, int localId, Json::Value members);

  CComPtr<IIEVrxEventSink> m_eventSink;
  CComPtr<IPXUploadWrapper> m_wrapper;  // Null until Init has succeeded.
  int m_lastUploadId = 0;
  int m_lastSignId = 0;
  CirrumUpload::CSha2UploadTaskMgr m_registry;
  SinkPtr<CPXUploaderEventSink> m_sdkSink;
};
