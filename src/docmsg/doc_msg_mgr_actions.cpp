// What the user can do with a bubble, and the questions when a chat with an unsent one goes away.
#include "docmsg/doc_log.h"
#include "docmsg/doc_msg_mgr.h"
#include "frame/hostsdk/fan_out.h"
#include "host/dialogs.h"

namespace {

constexpr DWORD kLinkServiceId = 1;
// "nCode" of the event that tells the chat which message was sent again.
constexpr int kResentDocument = 12;

DWORD DocIdOfEvent(IZQData* event) { return Bag(event).GetDWord("dwDocId"); }

void LogMissingRecord(LPCWSTR caller, IZQData* event) {
  LogInfo(kDocLogTag, L"%s | find docData fail from m_mapDocsData , dwDocID = [%lu]", caller,
          DocIdOfEvent(event));
}

// Calls each structured-message extension until one says that it has handled the matter.
template <class Method, class... Args>
void OfferUntilHandled(LPCWSTR trace, Method method, const Args&... args) {
  for (const auto& extension : CollectExtensions<IStructMsgExt>(trace)) {
    HRESULT result = E_FAIL;
    BOOL handled = FALSE;
    (extension.Get()->*method)(args..., &result, &handled);
    if (handled) return;
  }
}

CComPtr<IStructMsgInfo> ParseStructMsg(const Buffer& xml) {
  const Bag converted = Bag::Create();
  FanOut(L"OnConvertXmlStringToStructMsgInfo(docdata.buffXML, pXmlInfoData)",
         &IStructMsgExt::OnConvertXmlStringToStructMsgInfo, xml, converted);
  return converted.GetInterface<IStructMsgInfo>("pStructXmlInfo");
}

// Nothing for an answer that is neither yes nor no.
std::optional<bool> AskToAbandon(DWORD dwUin, ChatType type, LPCWSTR questionKey) {
  const int answer = Util::Misc::MessageBoxExW(
      Util::ChatSession::GetChatSessionViewFrame(dwUin, type), LoadText(questionKey),
      LoadText(L"IDS_Ambo_CloseConfirm_Title"), MB_YESNO | MB_ICONINFORMATION, nullptr);
  if (answer != IDYES && answer != IDNO && answer != IDCANCEL) return std::nullopt;
  return answer == IDYES;
}

}  // namespace

void CDocMsgMgr::WriteTip(DWORD dwUin, ChatType type, LPCWSTR textKey) {
  const Bag tip = Bag::Create()
                      .Set("nIconIndex", 0)
                      .Set("strText", LoadText(textKey))
                      .Set("nLifetime", -1)
                      .Set("nMaxLineCount", 1);
  Util::ChatSession::WriteTipInChatSession(dwUin, type, tip);
}

// A copy, since the action may end the bubble.
std::optional<DocsData> CDocMsgMgr::DocOfEvent(IZQData* event, LPCWSTR caller) const {
  LogInfo(kDocLogTag, L"[%s]", caller);
  if (!event) LogInfo(kDocLogTag, L"[%s]|pArg is null", caller);
  const auto doc = m_mapDocsData.find(DocIdOfEvent(event));
  return doc == m_mapDocsData.end() ? std::nullopt : std::optional(doc->second);
}

void CDocMsgMgr::LogUnknownDoc(LPCWSTR caller) const {
  LogInfo(kDocLogTag, L"[%s]|m_mapDocsData is %s.", caller,
          m_mapDocsData.empty() ? L"empty" : L"not found");
}

void CDocMsgMgr::OnTransferClick(IZQData* event) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::OnTransferClick";
  const auto giveUp = [event](LPCWSTR reason) {
    LogInfo(kDocLogTag, L"%s | %s, dwDocID = [%lu]", kName, reason, DocIdOfEvent(event));
  };
  const auto doc = DocOfEvent(event, kName);
  if (!doc) return giveUp(L"m_mapDocsData don't find doc");
  if (doc->buffXML.empty()) return giveUp(L"buffXML is empty");
  const Buffer xml = Buffer::Create(doc->buffXML);
  const auto info = ParseStructMsg(xml);
  if (!info) return giveUp(L"OnConvertXmlStringToStructMsgInfo fail");

  const Bag forward = Bag::Create()
                          .Set("bufXml", xml)
                          .Set("dwServiceID", kLinkServiceId)
                          .SetInterface("xmlInfo", info);
  const Bag sender =
      Bag::Create().Set("dwSenderUin", Util::Contact::GetSelfUin()).Set("pInfoData", Bag::Create());
  OfferUntilHandled(L"OnForWardingStructMsg", &IStructMsgExt::OnForWardingStructMsg, forward,
                    sender);
}

void CDocMsgMgr::OnCollect(IZQData* event) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::OnCollect";
  const auto doc = DocOfEvent(event, kName);
  if (!doc) return LogUnknownDoc(kName);

  const Bag link = Bag::Create()
                       .Set("nChatType", doc->nChatType)
                       .Set("dwSenderUin", Util::Contact::GetSelfUin())
                       .Set("dwChatFrameID", doc->dwUin)
                       .Set("strUrl", doc->strURL)
                       .Set("nLinkType", 0);
  const auto window = Util::ChatSession::GetChatSessionMainWnd(doc->dwUin, doc->nChatType);
  if (RECT rect = {}; window && SUCCEEDED(window->GetRect(&rect))) {
    link.Set("nCollectPointX", (rect.left + rect.right) / 2)
        .Set("nCollectPointY", (rect.top + rect.bottom) / 2);
  }
  FanOut(L"SendLinkCollectionData(pData, 1)", &ILinkCollectionExt::SendLinkCollectionData, link,
         TRUE);
}

void CDocMsgMgr::OnOpen(IZQData* event) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::OnOpen";
  const auto doc = DocOfEvent(event, kName);
  if (!doc) return LogUnknownDoc(kName);
  if (doc->strURL.IsEmpty()) return LogInfo(kDocLogTag, L"[%s]|strURL is empty", kName);
  Util::URL::OpenDocxUrlWithSignature(doc->strURL, 0, L"");
}

// A new message with a new bubble. A document that was converted already is not converted again.
void CDocMsgMgr::OnReSend(IZQData* event) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::OnReSend";
  const auto doc = DocOfEvent(event, kName);
  if (!doc) return LogMissingRecord(kName, event);
  if (!IsSelfOnline()) {
    LogInfo(kDocLogTag, L"%s | mivo is offline, dwDocID = [%lu]", kName, DocIdOfEvent(event));
    return WriteTip(doc->dwUin, doc->nChatType, L"IDS_Ambo_Offline_Resend_Tips");
  }

  const Bag again = Bag::Create().Set("bsFilePath", doc->bsFilePath);
  if (!doc->strURL.IsEmpty()) again.Set("strURL", doc->strURL);
  if (!doc->buffXML.empty()) again.SetBytes("buffXML", doc->buffXML);
  // The old bubble is the only trace of the file, so it goes only once there is a new one: only 1
  // (S_FALSE) says that one was written.
  if (ShowMsg2Ambo(doc->dwUin, doc->nChatType, again) != S_FALSE) return;
  Util::ChatSession::ChatFrameEvent(doc->dwUin, doc->nChatType, ChatEvent::MessageResent,
                                    Bag::Create()
                                        .Set("nCode", kResentDocument)
                                        .Set("dwMsgTime", doc->dwMsgTime)
                                        .Set("dwMsgRandom", doc->dwMsgRandom));
}

void CDocMsgMgr::OnRevoke(IZQData* event) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::OnRevoke";
  const auto doc = DocOfEvent(event, kName);
  if (!doc) return LogMissingRecord(kName, event);
  const Bag message = Bag::Create().SetInterface("iMsgPack", doc->pMsgPack).Set("bSelfMsg", true);
  OfferUntilHandled(L"OnRevokeStructData", &IStructMsgExt::OnRevokeStructData, 0, doc->pFrameData,
                    Bag::Create().Set("DataMsg", message));
}

bool CDocMsgMgr::IsChatBusy(DWORD dwUin, ChatType type) const {
  const auto inChat = [=](const DocsData& doc) {
    return doc.dwUin == dwUin && doc.nChatType == type;
  };
  return std::ranges::any_of(m_vecPendingTransfer, inChat, &PendingDocTransfer::doc) ||
         std::ranges::any_of(m_mapDocsData, [&](const auto& record) {
           return inChat(record.second) && IsDocCtrlSending(record.first);
         });
}

HRESULT CDocMsgMgr::OnChatFrameEvent(DWORD dwUin, ChatEvent event, IZQData* data) {
  if (!data || event != ChatEvent::MessagesCleared) return E_FAIL;
  const auto type = Bag(data).GetEnum<ChatType>("nChatType");
  if (type != ChatType::Discuss && type != ChatType::Group && type != ChatType::Buddy)
    return E_NOTIMPL;
  if (!IsChatBusy(dwUin, type)) return E_FAIL;
  if (!AskToAbandon(dwUin, type, L"IDS_Ambo_ClearShowMsgConfirm_Tips").value_or(true)) {
    Bag(data).Set("bCancelClear", true);
  }
  return S_OK;
}

HRESULT CDocMsgMgr::OnConfirmCanCloseChatFrame(DWORD dwUin, IZQData* data, BOOL mayAsk,
                                               BOOL* canClose) {
  if (!data) return E_FAIL;
  const auto type = Bag(data).GetEnum<ChatType>("nChatFrameType");
  if (type != ChatType::Discuss && type != ChatType::Group) return E_NOTIMPL;
  if (!IsChatBusy(dwUin, type)) return E_FAIL;
  const auto answer = mayAsk ? AskToAbandon(dwUin, type, L"IDS_Ambo_CloseConfirm_Tips") : false;
  if (answer && canClose) *canClose = *answer;
  return S_OK;
}
