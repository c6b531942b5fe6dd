// The elements of the preview window.
#include "groupfile/controls/preview/previewer.h"
#include "groupfile/controls/preview/work_area.h"
#include "host/web_control.h"

namespace {

// The window's shadow lies outside the screen.
constexpr int kShadowWidth = 9;
constexpr int kAnimationSize = 14;
constexpr RECT kHintMargins = {0, 5, 0, 0};
constexpr RECT kPageMargins = {100, 8, 100, 8};
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kButtonFaceColor = 0x80000000 | COLOR_BTNFACE;

void ConfigureWebElement(IYKWebElement& web) {
  web.SetBackColor(kButtonFaceColor);
  web.SetPageName(L"GroupSharePreViewer");
  web.SetScriptEnabled(TRUE);
  web.SetName(L"webkit");
  web.SetStyle(L"webkit");
  web.SetEngineKind(WebEngineKind::WebKit);
  web.SetPageName(L"GroupMemSplCareWin");
  web.SetFillParent(TRUE);
  web.SetMouseTransparent(FALSE);
}

}  // namespace

HRESULT CGroupSharePreViewer::Build(IYKElement* parent, const Bag& data) {
  if (FAILED(CreateOwnWindowByXtml(L"Stashbay.xml|GroupSharePreViewerWnd", parent))) return E_FAIL;
  InitErrorFrame();
  ApplyInitialPlacement();
  RECT area = GetDesktopWorkRect();
  InflateRect(&area, kShadowWidth, kShadowWidth);
  SetRect(area);
  InitLoadingFrame();
  InitWebKitCtrl(data);
  ShowLoading();
  return S_OK;
}

void CGroupSharePreViewer::InitErrorFrame() {
  m_spErrorFrame = FindChildAs<IYKBox>(this, L"errorFrame");
  m_spLinkStatic = FindChildAs<IYKLinkButton>(this, L"LinkStatic");
  m_spDetail = FindChildAs<IYKLabel>(this, L"detail");
  const auto retryLink = FindChildAs<IYKLink>(this, L"retryLink");
  if (!m_spLinkStatic || !retryLink) return;
  retryLink->SetText(LoadText(L"GroupSharePreview_Tip_Retry"));
  m_spLinkStatic->AttachLink(retryLink);
  m_events.Listen(m_spLinkStatic, YKEventId::LinkButtonClick, this,
                  &CGroupSharePreViewer::OnRetryLinkClick);
}

void CGroupSharePreViewer::InitLoadingFrame() {
  m_spLoadingFrame = FindChildAs<IYKBox>(this, L"loadingFrame");
  if (!m_spLoadingFrame) return;
  if (const auto animation = CreateElement<IYKAnimation>(m_spLoadingFrame)) {
    animation->SetAnchor(L"TOPCENTER");
    animation->SetSize(kAnimationSize, kAnimationSize);
    animation->SetName(L"LoadingAnimation");
    animation->SetImagePath(MakeResPath(L"\\Stashbay\\loading.png"));
  }
  if (const auto hint = CreateElement<IYKLabel>(m_spLoadingFrame)) {
    hint->SetAnchor(L"TOPCENTER");
    hint->SetAutoWidth(TRUE);
    hint->SetAutoHeight(TRUE);
    hint->SetMargins(kHintMargins);
    hint->SetTextColor(kWhite);
    hint->SetName(L"LoadingHints");
    hint->SetText(LoadText(L"GroupSharePreview_Tip_Loading"));
  }
}

void CGroupSharePreViewer::CreateWebElement() {
  const auto web = NewElement<IYKWebElement>();
  if (!web) return;
  ConfigureWebElement(*web);
  if (FAILED(web->Create(this, nullptr))) return;
  web->SetMargins(kPageMargins);
  CComPtr<IUnknown> inner;
  web->GetInnerControl(inner.Put());
  if (const auto control = Query<IYKWebControl>(inner)) control->Prepare();

  m_events.Listen(web, YKEventId::NavigateError, this, &CGroupSharePreViewer::OnNavigateError);
  m_scriptBridge.AddScriptFunction(web, L"NotifyComplete", this,
                                   &CGroupSharePreViewer::HandleNotifyComplete);
  m_spWeb = web;
}
