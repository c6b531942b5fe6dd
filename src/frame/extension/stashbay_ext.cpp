/*
 * Sets up the extension, answers the host's requests for its sinks and shows its message boxes.
 * The constructor lets each feature bind its methods to the sink members, so these are ready
 * before Init runs or GetExtension looks one up by id. UnInit drops the queued document
 * conversions and reports the parked uploads as aborted.
 */
#include "frame/extension/stashbay_ext.h"

#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/log.h"

CStashbayExt::CStashbayExt() {
  ServeChats();
  ServeGroupShare();
  ServeUploads();
  ServeLinks();
  ServeGroupWindow();
  ServeShareFrame();
  ServeAppBox();
  ServeSaveToCloud();
}

STDMETHODIMP CStashbayExt::Init() {
  m_conversions.clear();
  return S_OK;
}

STDMETHODIMP CStashbayExt::UnInit() {
  m_conversions.clear();
  return NoThrow([this] { AbortParkedUploads(); });
}

STDMETHODIMP CStashbayExt::GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) {
  const std::pair<GUID, IUnknown*> sinks[] = {
      {kAppBoxEntityPoint, m_entitySink.Get()},
      {kGroupTipPoint, m_tipSink.Get()},
      {IID_IGroupPluginAppExt, m_groupAppSink.Get()},
      {IID_IZQDataRouteFilterExt, m_routeSink.Get()},
      {IID_IServerConfigurableActionExt, m_actionSink.Get()},
      {IID_IAppLogicExt, m_appLogicSink.Get()},
      {IID_IPreloadGroupAmboExt, m_preloadSink.Get()},
      {kMessageMenuPoint, m_fileItemSink.Get()},
      {kHistoryMenuPoint, m_fileItemSink.Get()},
  };
  return NoThrow([&] {
    LogError(L"CStashbayExt", L"id:%s", ATL::GuidToText(point));
    for (const auto& [id, object] : sinks) {
      if (id == point) return CComPtr(object).CopyTo(sink);
    }
    return E_NOINTERFACE;
  });
}

// The counter is shared by all instances, so two extensions alive together get different ids,
// starting at 1.
UINT CStashbayExt::NextTimerId() {
  static UINT last = 0;
  return ++last;
}

int CStashbayExt::ShowChatMessageBox(DWORD uin, const CZQStringW& text, const CZQStringW& title,
                                     UINT flags) {
  // A box still open from an earlier call is closed first, because the two members describe a
  // single box. They are reset once the user has answered.
  CloseMessageBox(m_messageBox);
  const auto frame = Util::ChatSession::GetChatSessionViewFrame(uin, ChatType::Group);
  m_dwMessageBoxUin = uin;
  const int answer = Util::Misc::MessageBoxW(frame, m_messageBox, text, title, flags);
  m_messageBox.Reset();
  m_dwMessageBoxUin = 0;
  return answer;
}
