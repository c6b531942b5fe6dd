// The app box's entry, and the two apps behind it: the disk page's window and the disk component.
#include "atl/module.h"
#include "frame/extension/stashbay_ext.h"
#include "host/plugin_classes.h"

namespace {

constexpr DWORD kAppWindowId = 1013;
constexpr DWORD kDiskAppId = 1018;
constexpr GUID kAppWindowGuid = ATL::Guid("CC188A56-2A72-417A-9ECD-2BB362507AF5");
constexpr GUID kDiskEntryGuid = ATL::Guid("25C96128-9A72-4D4C-8D27-250C4A578DF1");

CComPtr<IYKStandardWin> CreateStashbayAppWin() {
  const auto window = ATL::CAtlDllModule::Create<IYKStandardWin>(CLSID_CStashbayAppWin);
  return window && SUCCEEDED(window->Create(nullptr, nullptr)) ? window : nullptr;
}

}  // namespace

void CStashbayExt::ServeAppBox() {
  m_entitySink.Bind<&IZQTrellinEntityExt::GetEntityInfo>(this, &CStashbayExt::GetEntityInfo);
  m_entitySink.Bind<&IZQTrellinEntityExt::OnGetAppWin>(this, &CStashbayExt::OnGetAppWin);
  m_entitySink.Bind<&IZQTrellinEntityExt::OnActiveApp>(this, &CStashbayExt::OnActiveApp);
  m_appLogicSink.Bind<&IAppLogicExt::OnAppActive>(this, &CStashbayExt::OnAppActive);
  m_appWinDestroySink.Bind<&IYKElementDestroyListener::OnYKElementDestroy>(
      this, &CStashbayExt::OnYKElementDestroy);
  m_contactFlagSink.Bind<&IZQIMContactFlagEvent::OnIMContactFlagChange>(
      this, &CStashbayExt::OnIMContactFlagChange);
  m_contactFlagSink.Register(MakeInterestIn(L"2"));
}

HRESULT CStashbayExt::GetEntityInfo(REFGUID, IZQData** info) {
  const CZQStringW name = LoadText(L"IDS_MivoFolder");
  return Bag::Create()
      .Set("app_id", kDiskAppId)
      .Set("ext_mode", 1)
      .Set("box_icon", MakeResPath(L"MivoFolder\\trellin_box_icon.png"))
      .Set("box_icon_16", MakeResPath(L"MivoFolder\\trellin_icon_s.png"))
      .Set("box_text", name)
      .Set("box_tips", name)
      .Set("tlv_report_id", 0x38003021u)
      .Set("clk_report_id", 0x800196Du)
      .Set("fav_report_id", 0x800196Eu)
      .HandOut(info);
}

// A new window each time, which is the host's to keep.
HRESULT CStashbayExt::OnGetAppWin(REFGUID windowId, IYKElement** window) {
  if (windowId != kAppWindowGuid) return E_INVALIDARG;
  if (!window) return E_POINTER;
  const auto created = CreateStashbayAppWin();
  return created ? created.CopyTo(window) : E_FAIL;
}

void CStashbayExt::OnActiveApp() { m_disk.Activate(); }

HRESULT CStashbayExt::OnAppActive(DWORD appId, IZQData* context, BOOL* handled) {
  if (appId == kAppWindowId) return ShowStashbayAppWin();
  return appId == kDiskAppId ? StartMivoDiskApp(context, handled) : S_OK;
}

HRESULT CStashbayExt::ShowStashbayAppWin() {
  if (!m_appWin) {
    m_appWin = CreateStashbayAppWin();
    if (!m_appWin) return E_FAIL;
    m_appWin->AddDestroyListener(m_appWinDestroySink);
    m_appWin->ApplyInitialPlacement();
  }
  const CComPtr<IYKStandardWin> window = m_appWin;
  window->Show(SW_SHOW);
  window->Show(SW_RESTORE);
  window->Activate();
  return S_OK;
}

HRESULT CStashbayExt::StartMivoDiskApp(IZQData* context, BOOL* handled) {
  if (!context || !handled) return E_FAIL;
  *handled = TRUE;
  m_disk.Activate();
  return S_OK;
}

void CStashbayExt::OnYKElementDestroy() { m_appWin.Reset(); }

// The host draws the entry anew when the user's membership changes.
HRESULT CStashbayExt::OnIMContactFlagChange(ContactFlagKind kind, const Array& contacts,
                                            ContactFlag flag) {
  if (kind != ContactFlagKind::Membership || flag != ContactFlag::Vip) return S_FALSE;
  if (!contacts) return E_INVALIDARG;
  for (const Bag& contact : contacts.Bags()) {
    if (contact.GetDWord("dwUin") != Util::Contact::GetSelfUin()) return S_FALSE;
  }
  NotifyHost(kAppBoxEntityPoint, kDiskEntryGuid);
  return S_OK;
}
