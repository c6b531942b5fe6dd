// The wrapper of the cloud SDK's upload object, which also hashes.
#pragma once

#include "clouddrive/sdk/sdk_wrapper.h"

class CPXUploadWrapper
    : public SdkWrapper<IPXUploadWrapper, IPXUploadSdk, IUploadNotify, IPXUploadEventSink> {
 public:
  STDMETHODIMP Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version,
                    LPCWSTR clientId, DWORD flags, DWORD appId) override;
  STDMETHODIMP UnInit() override;
  // For the host's exit, which has shut the SDK object down: drops it, and loads none again.
  static void Retire();
  // For the plug-in's shutdown: a later start may load the SDK again.
  static void EndWithHost();
  STDMETHODIMP Upload(uint64_t uin, LPCWSTR signKey, LPCWSTR checkKey, const LPCWSTR* shas,
                      int count, LPCWSTR server, LPCWSTR fileId, int port, BOOL secure,
                      LPCWSTR extra, LPARAM a, LPARAM b, LPARAM c, BSTR* uploadKey) override {
    return Pass<&IPXUploadSdk::Upload>(uin, signKey, checkKey, shas, count, server, fileId, port,
                                       secure, extra, a, b, c, uploadKey);
  }
  STDMETHODIMP PassThrough4(LPARAM a, LPARAM b, LPARAM, LPARAM d, LPARAM e) override {
    return Pass<&IPXUploadSdk::PassThrough4>(a, b, d, e);
  }

  RELAY_METHOD(IPXUploadSdk, StartUpload, 1, Pass);
  RELAY_METHOD(IPXUploadSdk, CancelUpload, 1, Pass);
  RELAY_METHOD(IPXUploadSdk, PassThrough1, 0, Pass);
  RELAY_METHOD(IPXUploadSdk, PassThrough2, 0, Pass);
  RELAY_METHOD(IPXUploadSdk, PassThrough3, 0, Pass);
  RELAY_METHOD(IPXUploadSdk, CalcSha, 1, Pass);
  RELAY_METHOD(IPXUploadSdk, StopCalcSha, 1, Pass);

  RELAY_METHOD(IPXUploadEventSink, OnUploadFinish, 3, Forward);
  RELAY_METHOD(IPXUploadEventSink, OnUploadCancelled, 1, Forward);
  RELAY_METHOD(IPXUploadEventSink, OnUploadProgress, 2, Forward);
  RELAY_METHOD(IPXUploadEventSink, CaclSHAProgress, 3, Forward);
  RELAY_METHOD(IPXUploadEventSink, CalcSHAFinish, 5, Forward);

 private:
  static inline bool s_retired = false;
};
