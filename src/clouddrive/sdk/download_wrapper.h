// The wrapper of the cloud SDK's download object.
#pragma once

#include "clouddrive/sdk/sdk_wrapper.h"

class CPXDownloadWrapper
    : public SdkWrapper<IPXDownloadWrapper, IPXDownloadSdk, IDownloadNotify, IPXDownloadEventSink> {
 public:
  STDMETHODIMP Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version, LPCWSTR device,
                    LPCWSTR clientId) override;

  RELAY_METHOD(IPXDownloadSdk, AddTask, 10, Pass);
  RELAY_METHOD(IPXDownloadSdk, PassThrough1, 0, Pass);
  RELAY_METHOD(IPXDownloadSdk, PassThrough2, 0, Pass);
  RELAY_METHOD(IPXDownloadSdk, PassThrough3, 1, Pass);
  RELAY_METHOD(IPXDownloadSdk, StartTask, 1, Pass);
  RELAY_METHOD(IPXDownloadSdk, StopTask, 1, Pass);
  RELAY_METHOD(IPXDownloadSdk, DeleteTaskFiles, 2, Pass);
  RELAY_METHOD(IPXDownloadSdk, PassThrough4, 5, Pass);

  RELAY_METHOD(IPXDownloadEventSink, OnDownloadCancelled, 1, Forward);
  RELAY_METHOD(IPXDownloadEventSink, OnDownloadFinish, 4, Forward);
  RELAY_METHOD(IPXDownloadEventSink, OnDownloadProgress, 2, Forward);
};
