#include "clouddrive/sdk/quit_action.h"

#include "clouddrive/sdk/upload_wrapper.h"

namespace {

std::optional<CQuitAction> g_hook;

}  // namespace

void CQuitAction::Watch(IIEVrxWrapper* transfer, IPXUploadSdk* sdk) {
  if (!g_hook) g_hook.emplace();
  g_hook->m_transfer = transfer;
  g_hook->m_sdk = sdk;
  g_hook->m_exitSink.Register();
}

void CQuitAction::ReleaseTransfer() {
  if (g_hook) g_hook->m_transfer.Reset();
}

void CQuitAction::EndWithHost() {
  g_hook.reset();
  CPXUploadWrapper::EndWithHost();
}

CQuitAction::CQuitAction() {
  m_exitSink.Bind<&IWBExitFlowExt::OnExitBeforeHideUI>(this, &CQuitAction::OnExitBeforeHideUI);
}

void CQuitAction::OnExitBeforeHideUI() {
  // Now, because the host is gone by the time that statics are destroyed.
  m_exitSink.Unregister();
  const auto sdk = std::move(m_sdk);
  if (m_transfer) {
    m_transfer->UnInit();
  } else if (sdk) {
    sdk->UnInit();
  }
  // A page that is still open must neither load the SDK again nor call the object that is shut
  // down.
  CPXUploadWrapper::Retire();
}
