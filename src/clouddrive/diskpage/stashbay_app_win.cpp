/*
 * Hosts the disk page in a window's web control and links it with the bridge. Create builds the
 * window, hands the control to the bridge and navigates to the signed address. Drops and task
 * events then become script calls through Tell, while the window shows the page's message boxes
 * itself. A jump asked for before the page reports that it has loaded waits in the window's bag,
 * and OnPageLoadComplete makes it.
 */
#include "clouddrive/diskpage/stashbay_app_win.h"

#include "host/account.h"
#include "host/dialogs.h"

namespace {

constexpr wchar_t kShareOperation[] = L"op_share";
constexpr wchar_t kTempOperation[] = L"op_temp";

// Signed for the user, so it must not be logged.
CZQStringW StartAddress() {
  CFmtString address;
  Util::URL::GetSignFmt(address);
  address.PropertyDWord(L"VERSION", GetHostVersionNumber());
  return address.DoFormat(LoadText(L"URL_Stashbay_Trellin"));
}

}  // namespace

CStashbayAppWin::CStashbayAppWin() {
  using Events = IIEDragDropHandlerSink;
  m_bridgeSink.Bind<&Events::OnDragInOperation>(this, &CStashbayAppWin::OnDragInOperation);
  m_bridgeSink.Bind<&Events::OnAddTask>(this, &CStashbayAppWin::OnAddTask);
  m_bridgeSink.Bind<&Events::OnConnecting>(this, &CStashbayAppWin::OnConnecting);
  m_bridgeSink.Bind<&Events::OnConnected>(this, &CStashbayAppWin::OnConnected);
  m_bridgeSink.Bind<&Events::OnProgress>(this, &CStashbayAppWin::OnProgress);
  m_bridgeSink.Bind<&Events::OnComplete>(this, &CStashbayAppWin::OnComplete);
  m_bridgeSink.Bind<&Events::OnPageLoadComplete>(this, &CStashbayAppWin::OnPageLoadComplete);
  m_bridgeSink.Bind<&Events::OnMsgBoxAlert>(this, &CStashbayAppWin::OnMsgBoxAlert);
  m_bridgeSink.Bind<&Events::OnMsgBoxConfirm>(this, &CStashbayAppWin::OnMsgBoxConfirm);
  Util::OuterPluginUpdate::CheckAndUpdatePlugin(OuterPlugin::Disk, FALSE);
}

STDMETHODIMP CStashbayAppWin::Create(IYKElement* parent, IZQData*) {
  return NoThrow([&] {
    if (FAILED(CreateOwnWindowByXtml(L"Stashbay.xml|StashbayAppWin", parent))) return E_FAIL;
    m_events.Listen(this, YKEventId::BeforeClose, this, &CStashbayAppWin::OnBeforeClose);
    AttachPage();
    return S_OK;
  });
}

STDMETHODIMP CStashbayAppWin::Destroy() {
  // The bridge was given this sink, so the handlers are cleared before the window that they point
  // to is destroyed.
  m_bridgeSink.Clear();
  return TYKCustomStandardWin::Destroy();
}

STDMETHODIMP CStashbayAppWin::JumpToShare(DWORD value) {
  return NoThrow([&] { return Jump(L"_kz_jump_to_share", kShareOperation, value); });
}

STDMETHODIMP CStashbayAppWin::JumpToTemp(DWORD value) {
  return NoThrow([&] { return Jump(L"_kz_jump_to_temp", kTempOperation, value); });
}

void CStashbayAppWin::AttachPage() {
  m_web = FindChildAs<IYKWebControl>(this, L"stashbay_webctrl");
  // Create does not learn of a missing control: the window still opens, and m_web stays null.
  if (!m_web) return;
  // The bridge has to know the control before the page starts to load and can raise events.
  m_bridge->SetWebCtrl(m_web);
  m_web->Navigate(CZQBSTR(StartAddress()).Get());
}

HRESULT CStashbayAppWin::Tell(LPCWSTR function, const std::vector<CZQStringW>& arguments) {
  return CallPage(m_web, kDiskPageOrigins, function, arguments) ? S_OK : E_FAIL;
}

// Once the page has loaded, the value goes straight to the script as text, 42 as "42". Before that
// the jump is only stored, under two fixed keys, so a later one replaces an earlier one.
HRESULT CStashbayAppWin::Jump(LPCWSTR function, LPCWSTR operation, DWORD value) {
  if (m_bPageLoaded) return Tell(function, {std::to_wstring(value)});
  return CachedJump().Set("cached_op", operation).Set("cached_info", value) ? S_OK : E_FAIL;
}

// The window's own bag. Null until the window is created.
Bag CStashbayAppWin::CachedJump() {
  Bag cache;
  GetExtraData(cache.Put());
  if (cache) return cache;
  cache = Bag::Create();
  // If the window does not take the new bag, an empty one is returned, since values set in the new
  // one could not be found again.
  return SUCCEEDED(SetExtraData(cache)) ? cache : Bag();
}

HRESULT CStashbayAppWin::OnDragInOperation(const std::vector<CZQStringW>& paths) {
  // A Windows file name cannot contain an asterisk, so it separates the paths clearly: C:\a and
  // C:\b go out as "2" and "C:\a*C:\b", and an empty list as "0" and an empty string.
  std::wstring joined;
  for (const CZQStringW& path : paths)
    joined.append(joined.empty() ? L"" : L"*").append(path.View());
  return Tell(L"_kz_on_upload", {std::to_wstring(paths.size()), joined});
}

HRESULT CStashbayAppWin::OnAddTask(LPCWSTR taskId, LPCWSTR fileName, uint64_t size) {
  return Tell(L"_kz_on_add_task", {taskId, fileName, std::to_wstring(size)});
}

HRESULT CStashbayAppWin::OnConnecting(LPCWSTR taskId) {
  return Tell(L"_kz_on_connecting", {taskId});
}

HRESULT CStashbayAppWin::OnConnected(LPCWSTR taskId) { return Tell(L"_kz_on_connected", {taskId}); }

HRESULT CStashbayAppWin::OnProgress(LPCWSTR taskId, LPCWSTR percent, LPCWSTR speed) {
  return Tell(L"_kz_on_progress", {taskId, percent, speed});
}

HRESULT CStashbayAppWin::OnComplete(LPCWSTR taskId, LPCWSTR savedPath, DWORD result) {
  return Tell(L"_kz_on_complete", {taskId, savedPath, std::to_wstring(result)});
}

// The jump stays cached, so a page that loads again makes it again.
HRESULT CStashbayAppWin::OnPageLoadComplete() {
  // Set before the jump below, which would otherwise go back into the bag instead of to the page.
  m_bPageLoaded = true;
  const Bag cache = CachedJump();
  const CZQStringW operation = cache.GetString("cached_op");
  if (operation != kShareOperation && operation != kTempOperation) return S_FALSE;
  const DWORD value = cache.GetDWord("cached_info");
  operation == kShareOperation ? JumpToShare(value) : JumpToTemp(value);
  return S_OK;
}

void CStashbayAppWin::OnMsgBoxAlert(LPCWSTR caption, LPCWSTR text, int type) {
  Util::Misc::MessageBoxW(this, text, caption, IconOfPageBox(type));
}

void CStashbayAppWin::OnMsgBoxConfirm(LPCWSTR caption, LPCWSTR text, int type, BOOL* confirmed) {
  *confirmed =
      Util::Misc::MessageBoxW(this, text, caption, IconOfPageBox(type) | MB_OKCANCEL) == IDOK;
}

// Only a number other than 0 keeps the window open; `true` does not.
void CStashbayAppWin::OnBeforeClose(IZQData* answer) {
  // A VT_I4 of 1 sets bCancelClose. A 0, a value of another variant type, such as a VT_R8 of 1.5,
  // or a failed call leaves the answer as it was.
  Variant veto;
  if (CallPage(m_web, kDiskPageOrigins, L"_kz_onbeforeclose", {}, &veto) && veto.vt == VT_I4 &&
      veto.lVal != 0) {
    Bag(answer).Set("bCancelClose", true);
  }
}
