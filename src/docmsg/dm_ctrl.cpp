#include "docmsg/dm_ctrl.h"

#include "docmsg/doc_log.h"

namespace {

// The bar is timed, not measured: it climbs to its plateau and waits there for the reply.
constexpr UINT kProgressTickMs = 200;
constexpr int kProgressStep = 10;
constexpr int kProgressPlateau = 90;
constexpr int kProgressFull = 100;
// How long the full bar stays before the sent look.
constexpr UINT kSentDelayMs = 100;

constexpr LPCWSTR kParts[] = {L"SendingL", L"SendSucL", L"SendFailedL", L"SendR", L"SendFailedR"};
constexpr LPCWSTR kSentButtons[] = {L"Translate", L"Collet", L"Open"};
constexpr LPCWSTR kFileElements[] = {L"Image", L"Title", L"TitleExt"};

bool IsPartShown(std::wstring_view part, DocMsgState state) {
  switch (state) {
    case DocMsgState::Sent:
      return part == L"SendSucL" || part == L"SendR";
    case DocMsgState::Failed:
      return part == L"SendFailedL" || part == L"SendFailedR";
    default:
      return part == L"SendingL" || part == L"SendR";
  }
}

template <class Kind>
bool HasChildren(IYKElement* parent, std::span<const LPCWSTR> names) {
  return std::ranges::all_of(names,
                             [&](LPCWSTR name) { return !!FindChildAs<Kind>(parent, name); });
}

}  // namespace

STDMETHODIMP CDMCtrl::Create(IYKElement* parent, IZQData* data) {
  static constexpr wchar_t kName[] = L"CDMCtrl::Create";
  return NoThrow([&] {
    if (FAILED(CreateYKElementByXtml(L"DocMsgCtrl.xml|DocMsgCtrl", Inner(), parent))) {
      return LogFailure(L"[%s]Create xml failed.", kName);
    }
    if (FAILED(Init())) return LogFailure(L"[%s]Init failed.", kName);
    m_dwDocId = Bag(data).GetDWord("dwDocId");
    LogInfo(kDocLogTag, L"[%s]", kName);
    return S_OK;
  });
}

STDMETHODIMP CDMCtrl::Destroy() {
  const auto hold = KeepAlive();
  LogInfo(kDocLogTag, L"[%s]", L"CDMCtrl::FinalDestroy");
  UnInit();
  return TYKCustomControl::Destroy();
}

STDMETHODIMP CDMCtrl::OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b,
                                LPARAM c) {
  if (message && message->id == YKMessageId::ContextMenu) {
    return NoThrow([this] { ShowContextMenu(); });
  }
  return TYKCustomControl::OnMessage(element, message, a, b, c);
}

STDMETHODIMP CDMCtrl::SetInfo(LPCWSTR title, DocKind kind, LPCWSTR titleExtension) {
  static constexpr wchar_t kName[] = L"CDMCtrl::SetInfo";
  LogInfo(kDocLogTag, L"[%s]", kName);
  const auto titleLabel = FindChildAs<IYKLabel>(this, L"Title");
  titleLabel ? titleLabel->SetText(title) : LogFailure(L"[%s]|pTitle is null.", kName);

  const auto image = FindChildAs<IYKImage>(this, L"Image");
  if (image && kind == DocKind::Spreadsheet) {
    image->SetImagePath(MakeResPath(L"Stashbay\\excel_150x150.png"));
  }

  const auto kindLabel = FindChildAs<IYKLabel>(this, L"TitleExt");
  kindLabel ? kindLabel->SetText(titleExtension) : LogFailure(L"[%s]|pTitleExt is null.", kName);
  return S_OK;
}

STDMETHODIMP CDMCtrl::SetState(DocMsgState state) {
  static constexpr wchar_t kName[] = L"CDMCtrl::SetState";
  LogInfo(kDocLogTag, L"[%s]|nState[%d]", kName, state);
  if (state < DocMsgState::Sent || state > DocMsgState::Sending) {
    return LogFailure(L"[%s]|nState is error", kName);
  }

  m_bSucState = state;
  if (state != DocMsgState::Sending) EraseTimers();
  if (state == DocMsgState::Sent) {
    if (m_bProgressRunning) ShowProgress(kProgressFull);
    m_sentTimer.SetTimeout(kSentDelayMs);
  } else {
    ShowState(state);
  }
  return S_OK;
}

STDMETHODIMP CDMCtrl::GetState(DocMsgState* state) {
  if (!state) return E_FAIL;
  *state = m_bSucState;
  return S_OK;
}

STDMETHODIMP CDMCtrl::ProgressBegin() {
  static constexpr wchar_t kName[] = L"CDMCtrl::ProgressBegin";
  LogInfo(kDocLogTag, L"[%s]", kName);
  if (m_bSucState != DocMsgState::Sending) {
    return LogFailure(L"[%s]|m_bSucState is not sending,failed.", kName);
  }
  m_bProgressRunning = true;
  EraseTimers();
  m_progressTimer.SetInterval(kProgressTickMs);
  return S_OK;
}

HRESULT CDMCtrl::Init() {
  static constexpr wchar_t kName[] = L"CDMCtrl::Init";
  static constexpr std::pair<LPCWSTR, void (CDMCtrl::*)()> kClicks[] = {
      {L"Translate", &CDMCtrl::OnForwardClick}, {L"Collet", &CDMCtrl::OnCollectClick},
      {L"Open", &CDMCtrl::OnOpenClick},         {L"Image", &CDMCtrl::OnOpenClick},
      {L"Title", &CDMCtrl::OnOpenClick},        {L"TitleExt", &CDMCtrl::OnOpenClick},
      {L"ReSend", &CDMCtrl::OnResendClick},
  };
  LogInfo(kDocLogTag, L"[%s]", kName);
  m_pProgress = FindChildAs<IYKProgress>(this, L"SendingProgress");
  const bool complete = m_pProgress && std::ranges::all_of(kClicks, [this](const auto& click) {
                          return m_events.Listen(FindChildAs<IYKFrame>(this, click.first),
                                                 YKEventId::Click, this, click.second);
                        });
  if (!complete) return LogFailure(L"[%s]|pCtrl is null.", kName);
  m_pProgress->SetRange(0, kProgressFull);
  return S_OK;
}

void CDMCtrl::UnInit() {
  LogInfo(kDocLogTag, L"[%s]", L"CDMCtrl::UnInit");
  EraseTimers();
  m_events.RemoveAll();
  if (const auto menu = std::exchange(m_pMenu, nullptr)) menu->Close();
}

void CDMCtrl::EraseTimers() {
  m_progressTimer.Erase();
  m_sentTimer.Erase();
}

HRESULT CDMCtrl::ShowState(DocMsgState state) {
  static constexpr wchar_t kName[] = L"CDMCtrl::_SetState";
  LogInfo(kDocLogTag, L"[%s]", kName);
  if (!HasChildren<IYKFrame>(this, kParts)) return LogFailure(L"[%s]|pCtrl1 is null.", kName);
  if (!HasChildren<IYKButton>(this, kSentButtons) || !FindChildAs<IYKButton>(this, L"ReSend")) {
    return LogFailure(L"[%s]|pCtrl2 is null.", kName);
  }

  for (const LPCWSTR part : kParts) {
    FindChildAs<IYKFrame>(this, part)->SetHidden(!IsPartShown(part, state));
  }
  if (state != DocMsgState::Failed) {
    for (const LPCWSTR button : kSentButtons) {
      FindChildAs<IYKButton>(this, button)->SetEnabled(state == DocMsgState::Sent);
    }
  }
  for (const LPCWSTR name : kFileElements) {
    const auto element = FindChildAs<IYKFrame>(this, name);
    if (element && state == DocMsgState::Sent) element->SetCursor(L"hand");
  }
  ShowProgress(0);
  return S_OK;
}

void CDMCtrl::ShowProgress(int value) {
  if (m_pProgress) m_pProgress->SetValue(value);
}

void CDMCtrl::ShowContextMenu() {
  if (m_bSucState != DocMsgState::Sent) return;
  POINT cursor = {};
  GetCursorPos(&cursor);
  if (m_pMenu) m_pMenu->Close();
  m_pMenu = CreateElement<IYKMenu>(nullptr);
  CComPtr<IYKMenuEntry> revoke;
  if (!m_pMenu || FAILED(m_pMenu->CreateEntry(revoke.Put()))) return;

  revoke->SetText(CZQBSTR(LoadText(L"IDS_OpePanel_MsgRevoke")).Get());
  m_events.Listen(revoke, YKEventId::Click, this, &CDMCtrl::OnRevokeClick);
  m_pMenu->AppendEntry(revoke);
  m_pMenu->Popup(cursor, this);
}

void CDMCtrl::Fire(YKEventId event) { RaiseEvent(event, Bag::Create().Set("dwDocId", m_dwDocId)); }

void CDMCtrl::OnProgressTick() {
  m_nProgress += kProgressStep;
  ShowProgress(m_nProgress);
  if (m_nProgress >= kProgressPlateau) EraseTimers();
}

void CDMCtrl::OnOpenClick() {
  if (m_bSucState == DocMsgState::Sent) Fire(DocMsgCtrlEvent::kOpen);
}

void CDMCtrl::OnResendClick() {
  if (m_bSucState == DocMsgState::Failed) Fire(DocMsgCtrlEvent::kResend);
}
