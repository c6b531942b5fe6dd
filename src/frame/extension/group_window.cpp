// A group window's app, its toolbar and the group-share tip.
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/reports.h"
#include "host/groups.h"

void CStashbayExt::ServeGroupWindow() {
  m_groupAppSink.Bind<&IGroupPluginAppExt::OnRunApp>(this, &CStashbayExt::OnRunApp);
  m_tipSink.Bind<&IYKElementExt::GetProperties>(this, &CStashbayExt::GetTipProperties);
  m_tipSink.Bind<&IYKElementExt::GetControl>(this, &CStashbayExt::GetTipControl);
  m_tipSink.Bind<&IYKElementExt::OnEvent>(this, &CStashbayExt::OnTipEvent);
  m_toolbarSink.Bind<&IAppGroupToolbarCtrlEvtExt::OnTabBtnSelChanged>(
      this, &CStashbayExt::OnTabBtnSelChanged);
  m_toolbarSink.Register();
}

void CStashbayExt::OnRunApp(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, DWORD uin) {
  if (Util::Group::IsVisitorInPublicGroup(uin)) return;
  Util::ChatSession::ChatFrameEvent(uin, ChatType::Group, ChatEvent::ShowGroupFiles, nullptr);
}

void CStashbayExt::OnTabBtnSelChanged(DWORD uin, LPARAM, GroupTab tab) { m_tabs[uin] = tab; }

HRESULT CStashbayExt::GetTipProperties(REFGUID, const Bag& context, IZQData** properties) {
  if (!context || !properties || !m_tipGroups.contains(context.GetDWord("dwUin"))) return E_FAIL;
  return Bag::Create()
      .Set("text", LoadText(L"Tip_GroupShare"))
      .Set("bShowCloseButton", true)
      .HandOut(properties);
}

// The tip has no control of its own.
HRESULT CStashbayExt::GetTipControl(REFGUID, const Bag& context, IYKElement*,
                                    IYKElement** control) {
  if (!context || !control) return E_FAIL;
  const DWORD uin = context.GetDWord("dwUin");
  if (const auto handler = GetHandler(uin)) IntroduceGroup(*handler, uin);
  return S_OK;
}

void CStashbayExt::OnTipEvent(REFGUID, ElementExtEvent event, const Bag& result,
                              const Bag& context) {
  if (event != ElementExtEvent::Closing || !context) return;
  Report(L"0x80022BC");
  const auto handler = FindHandler(context.GetDWord("dwUin"));
  if (!handler) return;
  BOOL canClose = FALSE;
  handler->CanCloseChatTab(&canClose, TRUE);
  if (!canClose) result.Set("bNeedClose", false);
}
