#include "docmsg/doc_msg_mgr.h"

#include "docmsg/doc_log.h"

CDocMsgMgr::CDocMsgMgr() {
  using Self = CDocMsgMgr;
  m_chatFrameSink.Bind<&IWBChatFrameExt::OnEvent>(this, &Self::OnChatFrameEvent);
  m_chatFrameSink.Bind<&IWBChatFrameExt::OnComfirmCanCloseCF>(this,
                                                              &Self::OnConfirmCanCloseChatFrame);
  m_richFrameSink.Bind<&IWBRichFrameExt::OnFrameCreate>(this, &Self::WBRichFrameExt_FrameCreate);
  m_importExtensionSink.Bind<&IDocFileImportExt::OnNeedImportDocsForDiscuss>(
      this, &Self::OnNeedImportDocsForDiscuss);
  m_importExtensionSink.Bind<&IDocFileImportExt::OnNeedImportDocsForBuddy>(
      this, &Self::OnNeedImportDocsForBuddy);
  m_importSink.Bind<&IDocFileImportSink::OnBeginImport>(this, &Self::OnDocFileImportBegin);
  m_importSink.Bind<&IDocFileImportSink::OnEndImport>(this, &Self::OnDocFileImportEnd);
  m_sendReplySink.Bind<&IZQSessionSendSink::OnSendMsgReply>(this, &Self::OnSendGroupMsgReply);
  m_tempSessionReplySink.Bind<&IZQSessionSendSink::OnSendMsgReply>(this,
                                                                   &Self::OnSendTmpSessionMsgReply);

  m_richFrameSink.Register();
  m_chatFrameSink.Register();
}

STDMETHODIMP CDocMsgMgr::UnInit() {
  m_events.RemoveAll();
  m_mapDmCtrl.clear();
  m_mapDocsData.clear();
  m_vecPendingTransfer.clear();
  m_transferTimer.Erase();
  return S_OK;
}

STDMETHODIMP CDocMsgMgr::GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) {
  return point == __uuidof(IDocFileImportExt) ? m_importExtensionSink.HandOut(sink) : E_FAIL;
}

CComPtr<IDMCtrl> CDocMsgMgr::GetDMCtrlByDocId(DWORD dwDocId) const {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::GetDMCtrlByDocId";
  const auto bubble = m_mapDmCtrl.find(dwDocId);
  if (dwDocId == 0) {
    LogFailure(L"[%s]|dwDocId == 0 OR ppCtrl is null", kName);
  } else if (m_mapDmCtrl.empty()) {
    LogFailure(L"[%s]|m_mapDmCtrl is empty", kName);
  } else if (bubble == m_mapDmCtrl.end()) {
    LogFailure(L"[%s]|dwDocId[%lu],ppCtrl is not find.", kName, dwDocId);
  } else if (!Util::YK::IsValidYKElement(bubble->second)) {
    LogFailure(L"[%s]|pCtrl is invalid.", kName);
  } else {
    return bubble->second;
  }
  return nullptr;
}

bool CDocMsgMgr::IsDocCtrlSending(DWORD dwDocId) const {
  DocMsgState state = DocMsgState::None;
  if (const auto bubble = GetDMCtrlByDocId(dwDocId)) bubble->GetState(&state);
  return state == DocMsgState::Sending;
}

// A temporary session's sender is left to its reply.
void CDocMsgMgr::OnDmCtrlDestroy(IYKElement* element) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::OnDmCtrlDestroy";
  LogInfo(kDocLogTag, L"[%s]", kName);
  const auto bubble = Query<IDMCtrl>(element);
  if (!bubble) return LogInfo(kDocLogTag, L"[%s]|pCtrl is null.", kName);
  const auto entry =
      std::ranges::find_if(m_mapDmCtrl, [&](const auto& known) { return known.second == bubble; });
  if (entry == m_mapDmCtrl.end()) return LogInfo(kDocLogTag, L"[%s]|dwDocID is 0.", kName);

  const DWORD dwDocId = entry->first;
  m_mapDmCtrl.erase(entry);
  std::erase_if(m_vecPendingTransfer,
                [&](const auto& queued) { return queued.dwDocId == dwDocId; });
  if (m_mapDocsData.empty()) {
    LogInfo(kDocLogTag, L"[%s]|m_mapDocsData is empty.", kName);
  } else if (m_mapDocsData.erase(dwDocId) == 0) {
    LogInfo(kDocLogTag, L"[%s]|dwDocID[%lu] data is not find .", kName, dwDocId);
  }
}
