#include "clouddrive/diskpage/drag_drop_handler.h"

#include "clouddrive/shared/cloud_client.h"
#include "clouddrive/shared/trusted_origins.h"
#include "frame/hostsdk/log.h"

namespace {

struct PageBox {
  CZQStringW caption;
  CZQStringW text;
  int type = 0;
};

// With other arguments the box is shown all the same, empty.
PageBox BoxOf(const PageCall& call) {
  if (call.Count() != 3) return {};
  return {call.Text(0), call.Text(1),
          call.At(2).vt == VT_I4 ? static_cast<int>(call.At(2).lVal) : 0};
}

}  // namespace

const CIEDragDropHandler::PageFunction CIEDragDropHandler::kPageFunctions[] = {
    {L"DragDownload", &CIEDragDropHandler::DragDownload},
    {L"ClickDownload", &CIEDragDropHandler::ClickDownload},
    {L"AbortDownload", &CIEDragDropHandler::AbortDownload},
    {L"AllowShowMessage", &CIEDragDropHandler::AllowShowMessage},
    {L"PageLoadComplete", &CIEDragDropHandler::PageLoadComplete},
    {L"MsgBox_Alert", &CIEDragDropHandler::MsgBoxAlert},
    {L"MsgBox_Confirm", &CIEDragDropHandler::MsgBoxConfirm},
    {L"DragMultiFileDownload", &CIEDragDropHandler::DragMultiFileDownload},
    {L"InstallCirrum", &CIEDragDropHandler::InstallCirrum},
};

CIEDragDropHandler::CIEDragDropHandler(IIEDragDropHandlerSink* owner) : m_owner(owner) {
  using Events = IZQHttpP2PDownloaderSink;
  m_scriptHostSink.Bind<&IWebJSHost::JSInvoke>(this, &CIEDragDropHandler::OnJSInvoke);
  m_downloaderSink.Bind<&Events::OnConnecting>(this, &CIEDragDropHandler::OnConnecting);
  m_downloaderSink.Bind<&Events::OnConnected>(this, &CIEDragDropHandler::OnConnected);
  m_downloaderSink.Bind<&Events::OnProgress>(this, &CIEDragDropHandler::OnProgress);
  m_downloaderSink.Bind<&Events::OnComplete>(this, &CIEDragDropHandler::OnComplete);
  if (m_downloader) m_downloader->SetSink(m_downloaderSink);
  m_exitSink.Bind<&IWBExitFlowExt::OnExitBeforeHideUI>(this, &CIEDragDropHandler::OnHostExit);
  m_exitSink.Register();
}

void CIEDragDropHandler::SetWebCtrl(IYKWebControl* web) {
  m_web = web;
  OfferPageFunctions(web, kPageFunctions, m_scriptHostSink);
  web->SetAcceptDrop(TRUE);
  m_messages.Listen(web);
  m_messages.AddHandler(web, YKMessageId::Drop, this, &CIEDragDropHandler::OnDrop);
}

HRESULT CIEDragDropHandler::OnJSInvoke(LPCWSTR name, DISPPARAMS* arguments, VARIANT* result) {
  const PageFunction* function = FindPageFunction(kPageFunctions, name);
  // The host is about to let the plug-in go, and nothing may start that would keep it.
  if (!function || m_exited) return E_FAIL;
  if (!ShowsTrustedPage(m_web, kDiskPageOrigins)) {
    LogError(L"Stashbay", L"CIEDragDropHandler::OnJSInvoke Untrusted Page");
    return E_FAIL;
  }
  return (this->*function->run)(PageCall(arguments, result, PageCall::Order::LastArgumentFirst));
}

HRESULT CIEDragDropHandler::AllowShowMessage(const PageCall& call) {
  if (call.Count() != 1) return E_FAIL;
  m_web->SetAllowShowMessage(call.IsTrue(0));
  return S_OK;
}

HRESULT CIEDragDropHandler::PageLoadComplete(const PageCall& call) {
  return call.Count() == 1 && call.IsTrue(0) ? m_owner->OnPageLoadComplete(TRUE) : E_FAIL;
}

HRESULT CIEDragDropHandler::MsgBoxAlert(const PageCall& call) {
  const PageBox box = BoxOf(call);
  return m_owner->OnMsgBoxAlert(box.caption, box.text, box.type);
}

HRESULT CIEDragDropHandler::MsgBoxConfirm(const PageCall& call) {
  const PageBox box = BoxOf(call);
  BOOL confirmed = FALSE;
  const HRESULT hr = m_owner->OnMsgBoxConfirm(box.caption, box.text, box.type, &confirmed);
  return call.Answer(confirmed, hr);
}

HRESULT CIEDragDropHandler::InstallCirrum(const PageCall&) {
  if (!LaunchCloudClient()) RequestCloudClientInstall();
  return S_OK;
}
