// A group chat's life: it opens, takes files, sends, and closes.
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/ui/elements.h"
#include "host/groups.h"
#include "host/rich_edit.h"

namespace {

// The sink has put the type under this key, whichever the host used.
bool IsGroupChat(const Bag& data) {
  return data.GetEnum("nChatFrameType", ChatType::None) == ChatType::Group;
}

bool HasFileInInputBox(DWORD uin) {
  const Bag query = Bag::Create().Set("guidSeekFrame", kInputFileFrame).Set("bQueryInEdit", true);
  return Util::ChatRichEdit::QueryRichFrame({uin, ChatType::Group}, query);
}

}  // namespace

void CStashbayExt::ServeChats() {
  m_chatSink.Bind<&IWBChatFrameExt::OnEvent>(this, &CStashbayExt::OnChatEvent);
  m_chatSink.Bind<&IWBChatFrameExt::OnComfirmCanCloseCF>(this, &CStashbayExt::OnComfirmCanCloseCF);
  m_chatFrameSink.Bind<&IWBChatFrameEvt::OnChatFrameEvent>(this, &CStashbayExt::OnChatFrameEvent);
  m_sendSink.Bind<&IWBChatFrameExt::OnEvent>(this, &CStashbayExt::OnSendEvent);
  m_chatSink.Register();
  m_chatFrameSink.Register();
  m_sendSink.Register();
}

HRESULT CStashbayExt::OnChatEvent(DWORD uin, ChatEvent event, const Bag& data) {
  if (!data) return E_INVALIDARG;
  if (!IsGroupChat(data) || Util::Group::IsVisitorInPublicGroup(uin)) return S_OK;

  if (event == ChatEvent::CloudUploadStarted || event == ChatEvent::CloudUploadQueued) {
    WriteGroupFileChatTip(uin, LoadText(L"NewShare_UploadNubiletFile"));
  } else if (event == ChatEvent::FilesDropped || event == ChatEvent::FilesDroppedOrPasted) {
    OnFilesDropped(uin, event, data);
  } else if (event == ChatEvent::Closing) {
    OnChatClosing(uin);
  }
  return S_OK;
}

HRESULT CStashbayExt::OnSendEvent(DWORD uin, ChatEvent event, const Bag& data) {
  if (uin == 0 || !data) return E_FAIL;
  if (!IsGroupChat(data) || event != ChatEvent::BeforeSend) return S_OK;
  return InterceptGroupFileSend(uin, data);
}

HRESULT CStashbayExt::OnChatFrameEvent(IUnknown* chatFrame, ChatEvent event, const Bag& data) {
  if (event == ChatEvent::MessageSent && (!chatFrame || !data)) return E_FAIL;
  const auto session = Query<IWBChatSession>(chatFrame);
  if (!session) return S_OK;
  DWORD uin = 0;
  session->GetUin(&uin);

  if (event == ChatEvent::FrameCreated) return OnChatFrameCreated(uin);
  return event == ChatEvent::MessageSent ? OnGroupMsgSent(uin) : S_OK;
}

HRESULT CStashbayExt::OnChatFrameCreated(DWORD uin) {
  const auto view = Util::ChatSession::GetChatSessionViewFrame(uin, ChatType::Group);
  const auto messages = FindChildAs<IWBChatRichEdit>(view, L"ShowMsgRichEdit");
  if (!messages) return E_FAIL;
  m_eventListener.Listen(messages, YKEventId::RichFrameCreated, this,
                         &CStashbayExt::OnRichFrameEvent);
  m_tabs[uin] = GroupTab::Chat;
  return S_OK;
}

void CStashbayExt::OnComfirmCanCloseCF(DWORD uin, const Bag& data, BOOL mayAsk, BOOL* canClose) {
  if (!IsGroupChat(data) || !canClose) return;
  *canClose = TRUE;
  if (HasFileInInputBox(uin)) {
    *canClose = mayAsk != FALSE;
  } else if (const auto handler = FindHandler(uin)) {
    handler->CanCloseChatTab(canClose, mayAsk);
  }
}

void CStashbayExt::OnChatClosing(DWORD uin) {
  if (m_dwMessageBoxUin == uin) CloseMessageBox(m_messageBox);
  // The handler stays in the registry while its last events go out, or they would bring a new one.
  if (const auto handler = FindHandler(uin)) {
    handler->RemoveAllTasks();
    handler->UnInit();
    m_handlers.erase(uin);
  }
  FanOut(L"ClearGroupTaskCtrl(dwUin)", &IGroupShareExt::ClearGroupTaskCtrl, uin);
  // A closed chat will not report its last message as sent, and that message's files must not wait.
  OnGroupMsgSent(uin);
}
