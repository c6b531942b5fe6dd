#include "downloads/assistant/assistant_ext.h"

#include "downloads/assistant/assistant_rules.h"
#include "frame/hostsdk/log.h"

namespace {

constexpr UINT kLoginDelayMs = 2000;

template <class Method, class... Args>
HRESULT AskManager(Method method, const Args&... args) {
  const auto manager = GetHostService<IDownloadAssistantMgr>();
  return manager ? (manager.Get()->*method)(args...) : E_FAIL;
}

HRESULT SetClientState(AssistantClientState state) {
  return AskManager(&IDownloadAssistantMgr::SetClientState, state);
}

bool IsUsable(LPCWSTR url, int frameType) {
  BOOL usable = FALSE;
  return SUCCEEDED(AskManager(&IDownloadAssistantMgr::IsUsable, url, frameType, &usable)) && usable;
}

HRESULT DownloadByAssist(const CZQStringW& url, BOOL& handled, int frameType, LPCWSTR report) {
  if (handled || url.IsEmpty()) return S_OK;
  LogError(kAssistantLog, L"DownloadByAssist strUrl[%s]", url);
  if (!IsUsable(url, frameType)) {
    LogInfo(kAssistantLog, L"DownloadLink can not download link[%s]", url);
    return E_FAIL;
  }
  if (FAILED(AskManager(&IDownloadAssistantMgr::StartDownload, url, report))) {
    LogInfo(kAssistantLog, L"DownloadLink start download link failed[%s]", url);
    return E_FAIL;
  }
  handled = TRUE;
  return S_OK;
}

void OfferClickedLink(const Bag& input, const Bag& output) {
  if (const int handledBefore = output.GetInt("bClickLinkProc")) {
    return LogError(kAssistantLog, L"bProcPre[%d]", handledBefore);
  }
  const Bag link = input.GetBag("pIDataInfo");
  CZQStringW report = link.GetString("Extend");
  if (report.IsEmpty() && link.GetDWord("dwChatFrameID") != 0) report = L"0X800386D";
  BOOL handled = FALSE;
  DownloadByAssist(link.GetString("strLinkHttp"), handled, link.GetInt("nChatFrameType", -1),
                   report);
  if (handled) output.Set("bClickLinkProc", 1);
}

}  // namespace

STDMETHODIMP CDownloadAssistantExt::Init() {
  using Self = CDownloadAssistantExt;
  return NoThrow([this] {
    m_loginSink.Bind<&IZQPostLoginFlowExt::OnFinalLoginOK>(this, &Self::OnFinalLoginOK);
    m_downloadSink.Bind<&IUserDownloadExt::DownloadByUrl>(this, &Self::DownloadByUrl);
    m_downloadSink.Bind<&IUserDownloadExt::DownloadFile>(this, &Self::DownloadFile);
    m_downloadSink.Bind<&IUserDownloadExt::IsDownloadLinkToRich>(this, &Self::IsDownloadLinkToRich);
    m_exitSink.Bind<&IWBExitFlowExt::OnExitBeforeHideUI>(this, &Self::OnExitBeforeHideUI);
    m_routeSink.Bind<&IZQDataRouteFilterExt::OnRouteData>(this, &Self::OnRouteData);
    m_appSink.Bind<&IAppLogicExt::OnAppActive>(this, &Self::OnAppActive);
    m_statusSink.Bind<&IZQContactIMStatusEvtExt::OnContactIMStatusEvt>(this,
                                                                       &Self::OnContactIMStatusEvt);
    m_exitSink.Register();
    m_statusSink.Register();
  });
}

STDMETHODIMP CDownloadAssistantExt::UnInit() {
  m_loginTimer.Erase();
  m_loginSink.Clear();
  m_downloadSink.Clear();
  m_exitSink.Clear();
  m_routeSink.Clear();
  m_appSink.Clear();
  m_statusSink.Clear();
  m_exitSink.Unregister();
  m_statusSink.Unregister();
  return S_OK;
}

STDMETHODIMP CDownloadAssistantExt::GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) {
  if (point == IID_IZQPostLoginFlowExt) return m_loginSink.HandOut(sink);
  if (point == IID_IUserDownloadExt) return m_downloadSink.HandOut(sink);
  if (point == IID_IWBExitFlowExt) return m_exitSink.HandOut(sink);
  if (point == IID_IZQDataRouteFilterExt) return m_routeSink.HandOut(sink);
  if (point == IID_IAppLogicExt) return m_appSink.HandOut(sink);
  if (point == IID_IZQContactIMStatusEvtExt) return m_statusSink.HandOut(sink);
  return S_OK;
}

void CDownloadAssistantExt::OnFinalLoginOK() {
  LogError(kAssistantLog, L"OnFinalLoginOk");
  m_loginTimer.SetTimeout(kLoginDelayMs);
}

HRESULT CDownloadAssistantExt::OnTimer(UINT id) {
  LogError(kAssistantLog, L"OnTimer id:%d", id);
  AskManager(&IDownloadAssistantMgr::OnLoginOk);
  return SetClientState(AssistantClientState::Online);
}

HRESULT CDownloadAssistantExt::OnAppActive(DWORD, IZQData*, BOOL* handled) {
  if (handled) *handled = TRUE;
  LogError(kAssistantLog, L"OnAppActive");
  return AskManager(&IDownloadAssistantMgr::ShowDownloadAssistant, TRUE);
}

HRESULT CDownloadAssistantExt::OnExitBeforeHideUI() {
  LogError(kAssistantLog, L"OnExitBeforeHideUI");
  return SetClientState(AssistantClientState::Exiting);
}

HRESULT CDownloadAssistantExt::OnContactIMStatusEvt(ContactEventKind kind, DWORD uin,
                                                    IZQData* data) {
  if (kind != ContactEventKind::StatusChanged || uin != Util::Contact::GetSelfUin() || !data) {
    return S_OK;
  }
  const ContactStatus status{Bag(data).GetWord("wStatus")};
  LogError(kAssistantLog, L"OnContactIMStatusEvt wStatus[%d]", status);
  return SetClientState(status == ContactStatus::Offline ? AssistantClientState::Offline
                                                         : AssistantClientState::Online);
}

HRESULT CDownloadAssistantExt::DownloadByUrl(LPCWSTR url, BOOL* handled) {
  return handled ? DownloadByAssist(url, *handled, 0, L"") : E_POINTER;
}

HRESULT CDownloadAssistantExt::DownloadFile(LPCWSTR path, BOOL* handled, IZQData* request) {
  if (!handled || *handled || CZQStringW(path).IsEmpty()) return S_OK;
  LogError(kAssistantLog, L"DownloadFile strFile[%s]", path);
  BOOL can = FALSE;
  if (FAILED(AskManager(&IDownloadAssistantMgr::CanDownloadFile, path, &can, request)) || !can) {
    LogInfo(kAssistantLog, L"DownloadFile can not download file[%s]", path);
  } else if (FAILED(AskManager(&IDownloadAssistantMgr::StartDownloadBT, path, request))) {
    LogInfo(kAssistantLog, L"DownloadFile start download file failed[%s]", path);
  } else {
    *handled = TRUE;
  }
  return S_OK;
}

HRESULT CDownloadAssistantExt::IsDownloadLinkToRich(LPCWSTR url, int frameType, BOOL* isDownload) {
  if (!isDownload) return E_POINTER;
  *isDownload = FALSE;
  if (CZQStringW(url).IsEmpty()) return E_FAIL;
  *isDownload = IsUsable(url, frameType);
  if (*isDownload) return S_OK;
  LogInfo(kAssistantLog, L"IsDownloadLinkToRich can not download link[%s]", url);
  return E_FAIL;
}

HRESULT CDownloadAssistantExt::OnRouteData(LPCWSTR route, IZQData* input, IZQData* output) {
  LogError(kAssistantLog, L"OnRouteData");
  const auto service = GetHostService<IZQMsgDataService>();
  if (!service) return E_FAIL;
  if (CZQStringW(route) == L"strLinkRouteName") OfferClickedLink(input, output);
  return service->RouteData(route, input, output);
}
