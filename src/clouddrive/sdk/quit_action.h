// Shuts the SDK's upload object down when the host quits, even with the cloud page still open.
#pragma once

#include "clouddrive/sdk/transfer_interfaces.h"
#include "frame/hostsdk/exit_flow_sink.h"
#include "host/cloud_sdk.h"

// One for the process, made by the first call of Watch.
class CQuitAction {
 public:
  // Holds `transfer` in place of the one that it held.
  static void Watch(IIEVrxWrapper* transfer, IPXUploadSdk* sdk);
  static void ReleaseTransfer();
  // For the plug-in's shutdown, while the host is still there to take the sink back: the hook and
  // the upload wrapper's hold on the SDK end with the host that they were made for.
  static void EndWithHost();

  CQuitAction();

 private:
  void OnExitBeforeHideUI();

  CComPtr<IIEVrxWrapper> m_transfer;
  CComPtr<IPXUploadSdk> m_sdk;
  SinkPtr<CWBExitFlowExt> m_exitSink;
};
