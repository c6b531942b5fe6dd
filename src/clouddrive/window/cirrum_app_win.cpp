#include "clouddrive/window/cirrum_app_win.h"

#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"
#include "host/dialogs.h"

namespace {

constexpr UINT kEventRetryMs = 2000;

}  // namespace

CCirrumAppWin::CCirrumAppWin() {
  using Events = IWebInvokeHandlerSink;
  m_bridgeSink.Bind<&Events::OnDragInOperation>(this, &CCirrumAppWin::OnDragInOperation);
  m_bridgeSink.Bind<&Events::OnMsgBoxAlert>(this, &CCirrumAppWin::OnMsgBoxAlert);
  m_bridgeSink.Bind<&Events::OnMsgBoxConfirm>(this, &CCirrumAppWin::OnMsgBoxConfirm);
  m_bridgeSink.Bind<&Events::OnTriggerDownload>(this, &CCirrumAppWin::OnTriggerDownload);
  m_bridgeSink.Bind<&Events::OnSetAppWinFocus>(this, &CCirrumAppWin::OnSetAppWinFocus);
  m_bridgeSink.Bind<&Events::OnClientMsgBox>(this, &CCirrumAppWin::OnClientMsgBox);
  m_bridgeSink.Bind<&Events::OnTrellinComplete>(this, &CCirrumAppWin::OnTrellinComplete);
  BindNotifications();
}

STDMETHODIMP CCirrumAppWin::Create(IYKElement* parent, IZQData*) {
  return NoThrow([&] { return CreatePage(parent); });
}

HRESULT CCirrumAppWin::CreatePage(IYKElement* parent) {
  if (m_strUrl.IsEmpty() || FAILED(CreateOwnWindowByXtml(L"Stashbay.xml|CirrumAppWin", parent))) {
    return E_FAIL;
  }
  const auto pageCtrl = FindChildAs<IYKElement>(GetFrameContainerOf(this), L"ContractInfoPageCtrl");
  m_pWebCtrl = FindChildAs<IYKWebControl>(pageCtrl, L"ContractInfoCtrlWebKit");
  if (!m_pWebCtrl) return E_FAIL;
  m_pWebCtrl->Navigate(CZQBSTR(m_strUrl).Get());

  m_page.SetWebControl(m_pWebCtrl);
  m_bridge.SetWebControl(m_pWebCtrl);
  m_bridge.SetEventSink(m_bridgeSink);
  m_bridge.SetOwnerWindow(this);
  m_bridge.Init();

  m_listeners.Listen(this, YKEventId::BeforeClose, this, &CCirrumAppWin::OnWindowCloseEvent);
  m_eventTimer.SetInterval(kEventRetryMs);
  return S_OK;
}

STDMETHODIMP CCirrumAppWin::Destroy() {
  const auto hold = KeepAlive();
  return NoThrow([&] {
    m_uploadTimer.Erase();
    m_eventTimer.Erase();
    m_bridgeSink.Clear();
    m_tasks.RevokeAll();
    m_bridge.Uninit();
    TellOfFilesNotUploaded();
    return TYKCustomStandardWin::Destroy();
  });
}

STDMETHODIMP CCirrumAppWin::OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b,
                                      LPARAM c) {
  const auto hold = KeepAlive();
  return NoThrow([&] {
    if (message && HandleMessage(*message)) return S_OK;
    return TYKCustomStandardWin::OnMessage(element, message, a, b, c);
  });
}

STDMETHODIMP CCirrumAppWin::SetUrl(LPCWSTR url) {
  return NoThrow([&] { m_strUrl = url; });
}

STDMETHODIMP CCirrumAppWin::GoToSpecialDir(LPCWSTR name) {
  return NoThrow(
      [&] { return GoToDir(L"CCirrumAppWin::GoToSpecialDir", L"PXCLIENT_EnterOfflineDir", name); });
}

STDMETHODIMP CCirrumAppWin::GoToGroupDir(LPCWSTR name) {
  return NoThrow(
      [&] { return GoToDir(L"CCirrumAppWin::GoToGroupDir", L"PXCLIENT_EnterGroupDir", name); });
}

HRESULT CCirrumAppWin::GoToDir(LPCWSTR caller, LPCWSTR function, LPCWSTR name) {
  if (!m_pWebCtrl) return S_OK;
  const HRESULT hr = m_page.CallAndFlush(function, {name, L""});
  LogError(kCirrumLog, L"%s %s %s", caller, function, FAILED(hr) ? L"Failed" : L"Success");
  return hr;
}

STDMETHODIMP CCirrumAppWin::QueryService(REFGUID, REFIID iid, void** out) {
  return ATL::HandOut(iid == __uuidof(IOleWindow) ? static_cast<IOleWindow*>(this) : nullptr, out);
}

STDMETHODIMP CCirrumAppWin::GetWindow(HWND* window) {
  if (!window) return E_FAIL;
  GetHWND(window);
  return S_OK;
}

void CCirrumAppWin::OnMsgBoxAlert(LPCWSTR title, LPCWSTR text, int iconType) {
  ShowBox(title, text, MB_OK | IconOfPageBox(iconType));
}

void CCirrumAppWin::OnMsgBoxConfirm(LPCWSTR title, LPCWSTR text, int iconType, int* confirmed) {
  const bool answer = Confirm(title, text, iconType);
  if (confirmed) *confirmed = answer;
}

void CCirrumAppWin::OnClientMsgBox(LPCWSTR title, LPCWSTR text, UINT style, int* button) {
  const int pressed = ShowBox(title, text, style);
  if (button) *button = pressed;
}

int CCirrumAppWin::ShowBox(LPCWSTR title, LPCWSTR text, UINT style) {
  return Util::Misc::MessageBoxW(GetFrameContainerOf(this), text, title, style);
}

bool CCirrumAppWin::Confirm(LPCWSTR title, LPCWSTR text, int iconType) {
  return ShowBox(title, text, MB_OKCANCEL | IconOfPageBox(iconType)) == IDOK;
}

void CCirrumAppWin::OnWindowCloseEvent(IZQData* data) {
  const Bag event = data;
  const bool exiting = event.GetBool("bExitProgram");
  LogInfo(kCirrumLog, L"OnCloseEvent_ExitProgram:%d", exiting);

  const bool closes = PageLetsClose(exiting);
  if (!closes) event.Set("bCancelClose", true);
  m_bUserClosed = closes && !exiting;
}

// While the client quits, the page is told, but the host does the closing.
bool CCirrumAppWin::PageLetsClose(bool exiting) {
  Variant answer;
  const LPCWSTR argument = exiting ? L"TRUE" : L"FALSE";
  if (FAILED(m_page.CallAndFlush(L"PXCLIENT_BeforeCloseWindow", {argument}, &answer))) {
    LogError(kCirrumLog, L"OnWindowCloseEvent  call PXCLIENT_BeforeCloseWindow FAIL");
    return true;
  }
  return !exiting && AllowsClose(answer);
}

bool CCirrumAppWin::AllowsClose(const VARIANT& answer) {
  if (answer.vt == VT_BSTR) return TextOf(answer).IsEmpty() || ConfirmClose(TextOf(answer));
  if (answer.vt != VT_BOOL) {
    LogError(kCirrumLog, L"OnWindowCloseEvent   PXCLIENT_BeforeCloseWindow RetType(%d)", answer.vt);
    return true;
  }
  LogError(kCirrumLog, L"OnWindowCloseEvent  PXCLIENT_BeforeCloseWindow Ret BOOL Val(%d)",
           answer.boolVal);
  return answer.boolVal;
}

// A question that cannot be read keeps nobody from closing the window.
bool CCirrumAppWin::ConfirmClose(const CZQStringW& question) {
  LogError(kCirrumLog, L"OnWindowCloseEvent   PXCLIENT_BeforeCloseWindow Ret String Val(%s)",
           question);
  const auto box = ParseJson(question);
  if (!box || !(box->isObject() || box->isNull())) {
    LogError(kCirrumLog, L"OnWindowCloseEvent  Parse Json Fail");
    return true;
  }
  const CZQStringW title = JsonAsString(JsonMember(*box, "MsgTitle"));
  const CZQStringW text = JsonAsString(JsonMember(*box, "MsgContent"));
  const int iconType = GetJsonIntMember(*box, "IconType").value_or(0);
  LogError(kCirrumLog, L"OnWindowCloseEvent Title(%s)  Content(%s)  Type(%d)", title, text,
           iconType);
  return title.IsEmpty() || text.IsEmpty() || Confirm(title, text, iconType);
}
