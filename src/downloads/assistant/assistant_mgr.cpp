#include "downloads/assistant/assistant_mgr.h"

#include "downloads/assistant/assistant_rules.h"
#include "downloads/assistant/task_tips.h"
#include "frame/hostsdk/reports.h"
#include "host/file_system.h"

namespace {

constexpr wchar_t kModuleName[] = L"XQDownloadAssistant";
constexpr UINT kTipsDelayMs = 120'000;
constexpr UINT kInstallRecheckMs = 200;
constexpr int kInstallChecks = 3;

// The number of the next check after an installation.
int g_nInstallRetry = 1;

void RequestInstall() {
  Report(L"0X8003861");
  const auto installer = GetHostService<IClickInstall>();
  if (!installer) return;
  installer->Install(Bag::Create()
                         .Set("strMoudleName", LoadText(L"DownloadAssistant_ClickInstallModelName"))
                         .Set("strServerMoudleName", kModuleName)
                         .Set("strDetails", LoadText(L"DownloadAssistant_ClinkInsatallDetail"))
                         .Set("bHasLinkOnNet", 0)
                         .Set("strExePara", L"normal"));
}

}  // namespace

CDownloadAssistantMgr::CDownloadAssistantMgr() {
  m_installSink.Bind<&IClickInstEvt::OnInstallFinish>(this,
                                                      &CDownloadAssistantMgr::OnInstallFinish);
  m_installSink.Register();
}

STDMETHODIMP CDownloadAssistantMgr::UnInit() {
  m_tipsTimer.Erase();
  m_installTimer.Erase();
  if (const auto tips = std::move(m_spTips)) tips->CloseTips();
  m_installSink.Clear();
  m_installSink.Unregister();
  m_downloader.Shutdown();
  return S_OK;
}

STDMETHODIMP CDownloadAssistantMgr::StartDownload(LPCWSTR url, LPCWSTR) {
  return NoThrow([&] { return HandOver(CanTakeDownloads(), url); });
}

STDMETHODIMP CDownloadAssistantMgr::StartDownloadByJson(LPCWSTR json, LPCWSTR) {
  return NoThrow([&] { return HandOver(CanTakeDownloads() && HasTasks(), json); });
}

STDMETHODIMP CDownloadAssistantMgr::StartDownloadBT(LPCWSTR path, IZQData* request) {
  if (m_downloader.DownloadTorrent(path, request)) return S_OK;
  LogError(kAssistantLog, L"StartDownloadBT [%s] failed", path);
  return E_FAIL;
}

STDMETHODIMP CDownloadAssistantMgr::CanDownloadFile(LPCWSTR path, BOOL* can, IZQData* request) {
  if (!can) return E_POINTER;
  *can = FALSE;
  return NoThrow([&] {
    if (IsAssistantForbidden() || Util::FS::GetFileSuffix(path).CompareNoCase(L"torrent")) return;
    if (const CZQStringW report = Bag(request).GetString("OpenFileClick"); !report.IsEmpty()) {
      LogError(kAssistantLog, L"CanDownloadFile data report [%s]", report);
      Report(report);
    }
    *can = IsAssistantInstalled() && m_downloader.IsAvailable() && HasTasks();
  });
}

STDMETHODIMP CDownloadAssistantMgr::IsUsable(LPCWSTR url, int, BOOL* usable) {
  return usable ? NoThrow([&] { *usable = IsDownloadLink(url); }) : E_POINTER;
}

// A login starts afresh: it ends the install's checks too, as erasing every timer of the sink does.
STDMETHODIMP CDownloadAssistantMgr::OnLoginOk() {
  if (IsAssistantForbidden() || m_bTipsShown) return S_OK;
  m_installTimer.Erase();
  m_tipsTimer.SetTimeout(kTipsDelayMs);
  return S_OK;
}

STDMETHODIMP CDownloadAssistantMgr::ShowDownloadAssistant(BOOL offerInstall) {
  return NoThrow([&] {
    if (IsAssistantForbidden()) return;
    if (IsAssistantInstalled() || !offerInstall) return ShowProgram();
    RequestInstall();
  });
}

STDMETHODIMP CDownloadAssistantMgr::HasUnCompletedTasks(BOOL* has) {
  return has ? NoThrow([&] { *has = CanTakeDownloads() && HasTasks(); }) : E_POINTER;
}

bool CDownloadAssistantMgr::CanTakeDownloads() const {
  return !IsAssistantForbidden() && IsAssistantInstalled() && m_downloader.IsAvailable();
}

bool CDownloadAssistantMgr::HasTasks() const { return m_downloader.GetTaskCount() > 0; }

HRESULT CDownloadAssistantMgr::HandOver(bool allowed, LPCWSTR download) const {
  if (allowed) return m_downloader.DownloadUrl(download) ? S_OK : E_FAIL;
  LogInfo(kAssistantLog, L"not use download assistant");
  return E_FAIL;
}

void CDownloadAssistantMgr::ShowProgram() const {
  if (HasTasks() || m_downloader.IsAvailable()) return;
  LogInfo(kAssistantLog, L"ShowDownloadAssistant failed");
}

// The installer may report before the program has registered itself.
void CDownloadAssistantMgr::OnInstallFinish(LPCWSTR moduleName) {
  LogError(kAssistantLog, L"OnInstallFinish[%s]", moduleName);
  if (CZQStringW(moduleName) != kModuleName) return;
  if (IsAssistantInstalled()) {
    g_nInstallRetry = 1;
    return ShowProgram();
  }
  LogInfo(kAssistantLog, L"OnInstallFinish check assistant failed");
  if (g_nInstallRetry++ >= kInstallChecks) return;
  LogInfo(kAssistantLog, L"OnInstallFinish try again 200ms later");
  m_installTimer.SetTimeout(kInstallRecheckMs);
}

void CDownloadAssistantMgr::OnInstallTimer() {
  LogInfo(kAssistantLog, L"OnInstallFinish try again");
  OnInstallFinish(kModuleName);
}

void CDownloadAssistantMgr::OnTipsTimer() {
  if (IsAssistantForbidden() || !IsAssistantInstalled()) return;
  m_bAssistantUsed = m_downloader.HasTaskList();
  UINT count = 0;
  GetUnCompletedTaskCount(&count);
  if (count > 0) return ShowUnCompleteTaskTips(count);
  LogError(kAssistantLog, L"ShowUnCompleteTaskTips can not show! uCount[%d]", count);
  OnTipsClosed();
}

void CDownloadAssistantMgr::ShowUnCompleteTaskTips(UINT count) {
  m_spTips = Make<CDownloadTaskTips>();
  m_spTips->ShowTips(count);
  for (const YKEventId link : {kTipsCheckDetailsEvent, kTipsContinueEvent}) {
    m_tipsEvents.Listen(m_spTips, link, this, &CDownloadAssistantMgr::OnTipsLink);
  }
  m_tipsEvents.Listen(m_spTips, kTipsTimedOutEvent, this, &CDownloadAssistantMgr::OnTipsClosed);
  m_bTipsShown = true;
}

void CDownloadAssistantMgr::OnTipsLink() { m_bAssistantUsed = m_downloader.IsAvailable(); }

void CDownloadAssistantMgr::OnTipsClosed() const {
  if (!m_bAssistantUsed) m_downloader.OnTipsClosed();
}
