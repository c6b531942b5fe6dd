#include "downloads/assistant/task_tips.h"

#include "downloads/assistant/assistant_rules.h"
#include "frame/hostsdk/log.h"
#include "host/account.h"

namespace {

constexpr UINT kDisplayMs = 10'000;

constexpr SIZE kWindowSize = {240, 160};
constexpr SIZE kTextSize = {210, 20};
constexpr POINT kHeadingAt = {10, 15};
constexpr POINT kBodyAt = {10, 35};
constexpr int kMostBodyLines = 6;
constexpr SIZE kLinkSize = {60, 40};
constexpr int kLinkTop = 102;
constexpr int kContinueLinkLeft = 124;
constexpr int kDetailsLinkLeft = 189;

CComPtr<IYKLabel> AddLabel(IYKWin* window, LPCWSTR name, POINT at, SIZE size, LPCWSTR text) {
  const auto label = CreateElement<IYKLabel>(window);
  if (!label) return nullptr;
  label->SetName(name);
  label->SetPosition(at.x, at.y);
  label->SetSize(size.cx, size.cy);
  label->SetText(text);
  return label;
}

void AddHeading(IYKWin* window) {
  const CZQStringW text =
      CFmtString()
          .PropertyStr(L"NICKNAME", Util::Contact::GetNickname(Util::Contact::GetSelfUin()))
          .DoFormat(LoadText(L"DownloadAssistant_UnCompletedTipsTitle"));
  if (const auto heading = AddLabel(window, L"staticContent", kHeadingAt, kTextSize, text)) {
    heading->SetSingleLine(TRUE);
    heading->SetEllipsis(TRUE);
  }
}

void AddBody(IYKWin* window, UINT count) {
  const CZQStringW text = count == 0
                              ? LoadText(L"DownloadAssistant_UnCompletedTip2")
                              : CFmtString()
                                    .PropertyLong(L"NUM", static_cast<long>(count))
                                    .DoFormat(LoadText(L"DownloadAssistant_UnCompletedTip1"));
  if (const auto body = AddLabel(window, L"staticContent", kBodyAt, kTextSize, text)) {
    body->SetSingleLine(FALSE);
    body->SetAutoHeight(TRUE);
    body->SetMaxLines(kMostBodyLines);
  }
}

}  // namespace

CDownloadTaskTips::CDownloadTaskTips() {
  m_tipSink.Bind<&IZQPopupTipSink::OnInitUpdate>(this, &CDownloadTaskTips::OnInitUpdate);
  m_tipSink.Bind<&IZQPopupTipSink::OnMessage>(this, &CDownloadTaskTips::OnTipMessage);
}

STDMETHODIMP CDownloadTaskTips::Destroy() {
  CloseTips();
  m_tipSink.Clear();
  m_linkEvents.RemoveAll();
  return TYKCustomControl::Destroy();
}

void CDownloadTaskTips::FinalRelease() {
  CloseTips();
  TYKCustomControl::FinalRelease();
}

STDMETHODIMP CDownloadTaskTips::ShowTips(UINT count) {
  const auto service = GetHostService<IZQPopupTipService>();
  if (!service) return S_OK;
  CloseTips();  // Or the earlier window would stay for good.
  m_nCount = count;
  return service->ShowTip(m_tipSink, 0, L"strTIPSTYPE_UNKNOW", 0, 0, TRUE);
}

STDMETHODIMP CDownloadTaskTips::CloseTips() {
  m_displayTimer.Erase();
  const auto window = std::move(m_spTipWindow);
  const auto service = GetHostService<IZQPopupTipService>();
  if (window && service) service->CloseTip(window, TRUE);
  return S_OK;
}

template <class Handler>
void CDownloadTaskTips::AddLink(int x, LPCWSTR textKey, Handler onClick) {
  const auto link =
      AddLabel(m_spTipWindow, L"ShareButton", {x, kLinkTop}, kLinkSize, LoadText(textKey));
  if (!link) return;
  link->SetStyle(L"LinkStatic");
  link->SetCursor(L"hand");
  link->SetMouseEnabled(TRUE);
  m_linkEvents.Listen(link, YKEventId::TipLinkClick, this, onClick);
}

void CDownloadTaskTips::OnInitUpdate(IYKWin* window) {
  if (!window) return;
  m_spTipWindow = window;
  window->SetSize(kWindowSize.cx, kWindowSize.cy);
  window->SetTitleButtons(TRUE, FALSE, FALSE);
  window->SetTitle(LoadText(L"DownloadAssistant_ContinueDownload"));
  window->SetTitleIcon(MakeResPath(L"DownloadAssistant\\Tips_TitleIcon.png"));
  AddHeading(window);
  AddBody(window, m_nCount);
  AddLink(kContinueLinkLeft, L"DownloadAssistant_ContinueDownload",
          &CDownloadTaskTips::OnContinueDownload);
  AddLink(kDetailsLinkLeft, L"DownloadAssistant_CheckDetail", &CDownloadTaskTips::OnCheckDetails);
  m_displayTimer.SetTimeout(kDisplayMs);
}

void CDownloadTaskTips::OnTipMessage(IYKElement*, LPARAM, LPARAM, YKMessage* message) {
  if (m_spTipWindow && message && message->id == YKMessageId::Click) {
    m_displayTimer.SetTimeout(kDisplayMs);
  }
}

void CDownloadTaskTips::OnContinueDownload() {
  LogError(kAssistantLog, L"CDownloadTaskTips::OnContinueDownload");
  RaiseEvent(kTipsContinueEvent, nullptr);
}

void CDownloadTaskTips::OnCheckDetails() {
  LogError(kAssistantLog, L"CDownloadTaskTips::OnCheckDetails");
  RaiseEvent(kTipsCheckDetailsEvent, nullptr);
}

void CDownloadTaskTips::OnTimer() {
  CloseTips();
  RaiseEvent(kTipsTimedOutEvent, nullptr);
}
