#include "groupfile/controls/preview/previewer.h"

#include "frame/hostsdk/log.h"
#include "groupfile/controls/preview/preview_protocol.h"
#include "host/account.h"
#include "host/previewer.h"

namespace {

constexpr UINT kLoadingTimeoutMs = 15000;

// What the page passes to "NotifyComplete".
enum class PageOutcome : LONG { Unreadable = -1, Shown = 0, TransferFailed = 1, DecodeFailed = 2 };

PageOutcome ReadOutcome(VARIANT& argument) {
  VARIANT number = {};
  if (FAILED(VariantChangeType(&number, &argument, 0, VT_I4))) return PageOutcome::Unreadable;
  return static_cast<PageOutcome>(number.lVal);
}

bool IsKeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

void TellManagerOfClosing() {
  if (const auto manager = GetHostService<IGroupFilePreviewerMgr>()) manager->SetOwnerValue(TRUE);
}

}  // namespace

STDMETHODIMP CGroupSharePreViewer::Create(IYKElement* parent, IZQData* data) {
  return NoThrow([&] { return Build(parent, data); });
}

STDMETHODIMP CGroupSharePreViewer::Destroy() {
  if (m_spWeb) m_spWeb->Close();
  return TYKCustomStandardWin::Destroy();
}

STDMETHODIMP CGroupSharePreViewer::CloseWin(int* result) {
  TellManagerOfClosing();
  return TYKCustomStandardWin::CloseWin(result);
}

STDMETHODIMP CGroupSharePreViewer::OnMessage(IYKElement* element, YKMessage* message, LPARAM a,
                                             LPARAM b, LPARAM c) {
  if (!message) return E_FAIL;
  switch (message->id) {
    case YKMessageId::Click:
      return OnCloseClick(element);
    case YKMessageId::Key:
      OnKeyMessage(*static_cast<YKKeyMessage*>(message));
      return S_OK;
    case YKMessageId::WindowGone:
      TellManagerOfClosing();
      return S_OK;
    default:
      return TYKCustomStandardWin::OnMessage(element, message, a, b, c);
  }
}

STDMETHODIMP CGroupSharePreViewer::SetPreviewUrl(IZQData* data) {
  if (!data) return E_FAIL;
  return NoThrow([&] {
    if (m_spWeb) {
      ShowLoading();
      KeepFetchData(data);
      NavigateTo(data);
    } else {
      InitWebKitCtrl(data);
    }
    Show(SW_SHOWNORMAL);
  });
}

STDMETHODIMP CGroupSharePreViewer::SetLoadingTimer(BOOL showPage, BOOL showError, BOOL loading) {
  if (m_spWeb) m_spWeb->SetHidden(!showPage);
  if (showPage) LogInfo(kPreviewLogTag, L"显示页面，结束loading计时");

  if (m_spLinkStatic) m_spLinkStatic->SetHidden(FALSE);
  if (m_spErrorFrame) m_spErrorFrame->SetHidden(!showError);
  if (showError) LogInfo(kPreviewLogTag, L"显示超时错误，结束loading计时");
  if (showPage || showError) m_loadingTimer.Erase();

  if (!m_spLoadingFrame) return S_OK;
  if (loading) {
    LogInfo(kPreviewLogTag, L"开始loading计时:%d ms", kLoadingTimeoutMs);
    m_loadingTimer.SetTimeout(kLoadingTimeoutMs);
  }
  m_spLoadingFrame->SetHidden(!loading);
  return S_OK;
}

STDMETHODIMP CGroupSharePreViewer::ShowFileDeleted() {
  return NoThrow([&] { ShowFinalError(L"SharedFileDeleted"); });
}

void CGroupSharePreViewer::InitWebKitCtrl(const Bag& data) {
  if (!data) {
    LogInfo(kPreviewLogTag, L"InitWebKitCtrl pData is null");
    return ShowError();
  }
  KeepFetchData(data);
  if (data.GetEnum<PreviewState>("iState") == PreviewState::Loading) ShowLoading();
  if (!m_spWeb) CreateWebElement();
  if (NavigateTo(data)) m_strUrl = data.GetString("strPreviewUrl");
}

void CGroupSharePreViewer::KeepFetchData(const Bag& data) {
  if (const Bag fetchData = data.GetBag("fetchData")) m_pFetchData = fetchData.Clone();
}

bool CGroupSharePreViewer::NavigateTo(const Bag& data) {
  const CZQStringW url = data.GetString("strPreviewUrl");
  if (!m_spWeb || url.IsEmpty()) return false;
  SetLoginCookies(data.GetString("strDns"));
  m_spWeb->Navigate(CZQBSTR(url).Get());
  return true;
}

void CGroupSharePreViewer::SetLoginCookies(const CZQStringW& dns) {
  const auto sessionKey = GetSessionKey();
  if (!sessionKey) return;
  const CZQStringW host = dns.IsEmpty() ? LoadText(L"Domain_GroupShare") : dns;
  const CZQStringW domain = LoadText(L"Domain_Mivo_Dot_Com");
  LogError(L"SKeyReview", L"#59 SKey domain: %s", domain);
  m_spWeb->SetCookie(host, L"uin", CZQStringW::Format(L"o%lu", Util::Contact::GetSelfUin()), domain,
                     L"/");
  m_spWeb->SetCookie(host, L"skey", *sessionKey, domain, L"/");
}

void CGroupSharePreViewer::ShowErrorText(LPCWSTR detailKey) {
  if (m_spDetail) m_spDetail->SetText(LoadText(detailKey));
  ShowError();
}

// An error that no retry would cure.
void CGroupSharePreViewer::ShowFinalError(LPCWSTR detailKey) {
  ShowErrorText(detailKey);
  if (m_spLinkStatic) m_spLinkStatic->SetHidden(TRUE);
}

// The window only hides. The manager replaces it at the next preview.
void CGroupSharePreViewer::Dismiss() {
  TellManagerOfClosing();
  Show(SW_HIDE);
}

HRESULT CGroupSharePreViewer::HandleNotifyComplete(IYKElement*, DISPPARAMS* params) {
  if (!params || params->cArgs == 0) return E_FAIL;
  const PageOutcome outcome = ReadOutcome(params->rgvarg[0]);
  LogInfo(kPreviewLogTag, L"HandleNotifyComplete uCode[%d]", outcome);
  switch (outcome) {
    case PageOutcome::Shown:
      SetLoadingTimer(TRUE, FALSE, FALSE);
      break;
    case PageOutcome::TransferFailed:
      ShowErrorText(L"GroupSharePreview_Tip_TransferFailed");
      break;
    case PageOutcome::DecodeFailed:
      ShowFinalError(L"GroupSharePreview_Tip_DecodeFailed");
      break;
    default:
      ShowError();
  }
  return S_OK;
}

void CGroupSharePreViewer::OnNavigateError() {
  LogInfo(kPreviewLogTag, L"OnNavigateError");
  ShowError();
}

void CGroupSharePreViewer::OnRetryLinkClick() {
  LogInfo(kPreviewLogTag, L"点击重试链接");
  ShowLoading();
  if (m_pFetchData) {
    LogInfo(kPreviewLogTag, L"重试，拉起CGI拉取逻辑。");
    if (const auto manager = GetHostService<IGroupFilePreviewerMgr>()) {
      manager->OpenPreview(0, m_pFetchData);
    }
  } else if (m_strUrl.IsEmpty()) {
    LogInfo(kPreviewLogTag, L"无法自身进行重试，fetchdata为空，url也为空");
    ShowError();
  } else {
    LogInfo(kPreviewLogTag, L"重试，reload页面");
    m_spWeb->Reload();
  }
}

void CGroupSharePreViewer::OnLoadingTimeout() {
  ShowErrorText(L"GroupSharePreview_Tip_TransferFailed");
  LogInfo(kPreviewLogTag, L"Loading超时");
}

HRESULT CGroupSharePreViewer::OnCloseClick(IYKElement* sender) {
  CZQBSTR name;
  if (!sender || FAILED(sender->GetName(name.Put())) || name.View() != L"ID_CLOSE") return E_FAIL;
  Dismiss();
  return S_OK;
}

void CGroupSharePreViewer::OnKeyMessage(const YKKeyMessage& message) {
  const bool control = IsKeyDown(VK_CONTROL);
  const bool plainEscape = message.virtualKey == VK_ESCAPE && !control && !IsKeyDown(VK_MENU);
  if (plainEscape || (control && IsKeyDown(VK_F4))) Dismiss();
}
