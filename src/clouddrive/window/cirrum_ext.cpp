#include "clouddrive/window/cirrum_ext.h"

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/reports.h"

// One of the two parts of the cloud drive.
struct CCirrumExt::Area {
  LPCWSTR urlKey;
  decltype(&ICirrumAppWin::GoToSpecialDir) goTo;
  UploadDirType dirType;
};

const CCirrumExt::Area CCirrumExt::kOwnFiles = {L"URL_Cirrum_OfflineFile",
                                                &ICirrumAppWin::GoToSpecialDir, UploadDirType::Own};
const CCirrumExt::Area CCirrumExt::kGroupFiles = {
    L"URL_Cirrum_GroupFile", &ICirrumAppWin::GoToGroupDir, UploadDirType::Group};

namespace {

constexpr wchar_t kLog[] = L"Cirrum";
constexpr wchar_t kRootUrlKey[] = L"URL_Cirrum";

bool IsRoot(CZQStringW directory) {
  return directory.Trim().IsEmpty() || directory == L"/" || directory == L"\\";
}

HRESULT BringToFront(ICirrumAppWin* window) {
  if (!window) return E_FAIL;
  window->Show(SW_SHOWNORMAL);
  window->Activate();
  return S_OK;
}

}  // namespace

CCirrumExt::CCirrumExt() {
  m_entitySink.Bind<&IZQTrellinEntityExt::GetEntityInfo>(this, &CCirrumExt::GetEntityInfo);
  m_entitySink.Bind<&IZQTrellinEntityExt::OnActiveApp>(this, &CCirrumExt::OnActiveApp);
  m_cloudSink.Bind<&INubiletExt::UploadFile>(this, &CCirrumExt::UploadFile);
  m_cloudSink.Bind<&INubiletExt::UploadGroupFile>(this, &CCirrumExt::UploadGroupFile);
  m_cloudSink.Bind<&INubiletExt::ExploreFile>(this, &CCirrumExt::ExploreFile);
  m_cloudSink.Bind<&INubiletExt::ExploreGroupFile>(this, &CCirrumExt::ExploreGroupFile);
  m_cloudSink.Bind<&INubiletExt::OnEvent>(this, &CCirrumExt::OnEvent);
  m_appLogicSink.Bind<&IAppLogicExt::OnAppActive>(this, &CCirrumExt::OnAppActive);
}

STDMETHODIMP CCirrumExt::GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) {
  if (point == kAppBoxEntityPoint) return m_entitySink.HandOut(sink);
  if (point == __uuidof(INubiletExt)) return m_cloudSink.HandOut(sink);
  if (point == __uuidof(IAppLogicExt)) return m_appLogicSink.HandOut(sink);
  return S_OK;
}

HRESULT CCirrumExt::GetEntityInfo(REFGUID app, IZQData** info) {
  const Bag entry = Bag::Create();
  if (app != kCloudDriveApp || !info || !entry) return E_FAIL;
  const CZQStringW title = LoadText(L"IDS_Cirrum_Text");
  return entry.Set("app_id", kCloudDriveAppId)
      .Set("ext_mode", 1)
      .Set("box_icon", MakeResPath(L"Cirrum\\app_icon_40.png"))
      .Set("box_icon_16", MakeResPath(L"Cirrum\\app_icon_16.png"))
      .Set("box_text", title)
      .Set("box_tips", title)
      .Set("clk_report_id", DWORD{0x8001973})
      .Set("fav_report_id", DWORD{0x8001974})
      .HandOut(info);
}

HRESULT CCirrumExt::OnActiveApp(REFGUID app) {
  return app == kCloudDriveApp ? OnAppActive() : E_FAIL;
}

HRESULT CCirrumExt::OnAppActive() { return BringToFront(OpenWindow(kRootUrlKey)); }

HRESULT CCirrumExt::UploadFile(LPCWSTR path) { return Upload(path, kOwnFiles); }

HRESULT CCirrumExt::UploadGroupFile(LPCWSTR path) { return Upload(path, kGroupFiles); }

HRESULT CCirrumExt::ExploreFile(LPCWSTR directory) {
  LogInfo(kLog, L"CCirrumExt::ExploreFile() begin.");
  return Explore(directory, kOwnFiles);
}

HRESULT CCirrumExt::ExploreGroupFile(LPCWSTR directory) {
  LogInfo(kLog, L"CCirrumExt::ExploreGroupFile() begin.");
  return Explore(directory, kGroupFiles);
}

HRESULT CCirrumExt::OnEvent(NubiletEvent event, IZQData* data) {
  if (event != NubiletEvent::OpenWithLoginId) return S_OK;
  const CZQStringW loginId = Bag(data).GetString("strKeyrinId");
  if (loginId.IsEmpty()) return E_FAIL;
  return BringToFront(
      OpenWindow(L"URL_Cirrum_VARIANT", CFmtString().PropertyStr(L"LoginID", loginId)));
}

HRESULT CCirrumExt::Upload(LPCWSTR path, const Area& area) {
  const CZQStringW local = MakeOSRootPath(path);
  if (!FS::IsFileExist(local)) return E_FAIL;
  if (const auto open = m_pAppWin) (open.Get()->*area.goTo)(nullptr);
  const auto window = OpenWindow(area.urlKey);
  if (!window) return E_FAIL;

  window->AddUploadFile(local, area.dirType);
  window->Activate();
  ReportToDataReportService(0x80032b3, L"2032", {16, 4, 2, 0, 0, 0, 1});
  window->Show(SW_SHOWNORMAL);
  return S_OK;
}

HRESULT CCirrumExt::Explore(LPCWSTR directory, const Area& area) {
  if (const auto open = m_pAppWin) (open.Get()->*area.goTo)(directory);
  const auto window = OpenWindow(IsRoot(directory) ? kRootUrlKey : area.urlKey);
  if (!window) LogInfo(kLog, L"failed to CreateCirrumAppWin.");
  return BringToFront(window);
}

CComPtr<ICirrumAppWin> CCirrumExt::OpenWindow(LPCWSTR urlKey, CFmtString properties) {
  if (m_pAppWin) return m_pAppWin;
  properties.PropertyStr(L"NICK", Util::Contact::GetNickname(Util::Contact::GetSelfUin()));
  Util::URL::GetSignFmt(properties);
  return CreateCirrumAppWin(properties.DoFormat(LoadText(urlKey))) ? m_pAppWin : nullptr;
}

bool CCirrumExt::CreateCirrumAppWin(const CZQStringW& url) {
  const CComPtr<ICirrumAppWin> window = Make<CCirrumAppWin>();
  window->SetUrl(url);
  if (FAILED(window->Create(nullptr, nullptr))) {
    // Kept, it would count as open and swallow every upload.
    window->Destroy();
    return false;
  }
  m_pAppWin = window;
  m_listeners.Listen(window, YKEventId::Destroyed, this, &CCirrumExt::OnWindowDestroyed);
  window->ApplyInitialPlacement();
  return true;
}

void CCirrumExt::OnWindowDestroyed() {
  m_listeners.RemoveAll();
  m_pAppWin.Reset();
}
