// From a local file to an online document, and from its link to the message's XML.
#include "docmsg/doc_log.h"
#include "docmsg/doc_msg_mgr.h"
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/reports.h"

namespace {

constexpr wchar_t kTransferDocs[] = L"CDocMsgMgr::TransferDocs";
constexpr int kSourceSentFile = 1;

HRESULT CheckRecord(const DocsData& doc) {
  if (doc.bsFilePath.IsEmpty()) return LogFailure(L"%s | strFilePath is empty", kTransferDocs);
  if (doc.dwUin == 0) return LogFailure(L"%s | dwUin is 0", kTransferDocs);
  return doc.HasValidChatType() ? S_OK : LogFailure(L"%s | nChatType is invalid", kTransferDocs);
}

struct ImportCall {
  LPCWSTR name;
  HRESULT (STDMETHODCALLTYPE IDocImportService::*method)(IZQData*, IDocFileImportSink*);
  Bag request;
};

ImportCall ImportCallFor(const PendingDocTransfer& pending) {
  const DocsData& doc = pending.doc;
  const Bag request = Bag::Create()
                          .Set("bOpenBrowser", false)
                          .Set("pCustomData", Bag::Create()
                                                  .Set("dwDocId", pending.dwDocId)
                                                  .Set("strFilePath", doc.bsFilePath)
                                                  .Set("dwUin", doc.dwUin)
                                                  .Set("nChatType", doc.nChatType))
                          .Set("nSource", kSourceSentFile)
                          .Set("bsLocalFilePath", doc.bsFilePath)
                          .Set("bsFileName", doc.bsTitle);
  switch (doc.nChatType) {
    case ChatType::Group:
      return {L"TransGroupChatFileToTumbraDocx", &IDocImportService::TransGroupChatFileToTumbraDocx,
              request.Set("dwGroupUin", doc.dwUin).Set("bsFileID", L"").Set("dwBizID", DWORD{0})};
    case ChatType::Discuss:
      return {L"TransDiscussChatFileToTumbraDocx",
              &IDocImportService::TransDiscussChatFileToTumbraDocx,
              request.Set("dwDiscussUin", doc.dwUin).Set("bsFileID", L"")};
    default:
      return {L"TransBuddyChatFileToTumbraDocx", &IDocImportService::TransBuddyChatFileToTumbraDocx,
              request.Set("dwChatFrameID", doc.dwUin)
                  .SetBytes("bufFileUUID", pending.bufUUID)
                  .Set("bSelfSend", true)
                  .Set("bIsSendDocs", true)};
  }
}

// The last maker that answers decides.
CZQStringW MakeMessageXml(const DocsData& doc) {
  const Bag document = Bag::Create().Set("bsUrl", doc.strURL).Set("bsTitle", doc.bsTitle);
  Bag result;
  for (const auto& maker :
       CollectExtensions<IMakeStructMsgXmlExt>(L"OnMakeStructMsgXML(pDocData, &pResultData)")) {
    Bag answer;
    maker->OnMakeStructMsgXML(document, answer.Put());
    if (answer) result = answer;
  }
  return result.GetString("strXML");
}

}  // namespace

void CDocMsgMgr::OnTimer() {
  for (const auto& pending : std::exchange(m_vecPendingTransfer, {})) TransferDocs(pending);
}

void CDocMsgMgr::TransferDocs(const PendingDocTransfer& pending) {
  const auto bubble = GetDMCtrlByDocId(pending.dwDocId);
  if (!bubble) {
    LogFailure(L"%s | GetDMCtrlByDocId is fail, dwDocID = [%lu]", kTransferDocs, pending.dwDocId);
    return;
  }
  // Stored first: the answer and a resend both need it.
  m_mapDocsData.insert_or_assign(pending.dwDocId, pending.doc);
  if (SUCCEEDED(CheckRecord(pending.doc)) && RequestImport(pending)) {
    bubble->ProgressBegin();
  } else {
    bubble->SetState(DocMsgState::Failed);
  }
}

bool CDocMsgMgr::RequestImport(const PendingDocTransfer& pending) {
  const auto service = GetHostService<IDocImportService>();
  if (!service) return false;
  const ImportCall call = ImportCallFor(pending);
  if (SUCCEEDED((service.Get()->*call.method)(call.request, m_importSink))) return true;
  LogFailure(L"%s | call %s fail", kTransferDocs, call.name);
  return false;
}

HRESULT CDocMsgMgr::OnDocFileImportEnd(IZQData* data) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::OnDocFileImportEnd";
  const Bag result = data;
  if (!result) return LogFailure(L"%s | pResultData is null", kName);
  const DWORD dwDocId = result.GetDWord("dwDocId");
  const auto bubble = GetDMCtrlByDocId(dwDocId);
  if (!bubble) return LogFailure(L"%s | GetDMCtrlByDocId fail, dwDocID = [%lu]", kName, dwDocId);
  if (!m_mapDocsData.contains(dwDocId)) {
    return LogFailure(L"%s | m_mapDocsData find fail, dwDocID = [%lu]", kName, dwDocId);
  }

  DocsData doc = m_mapDocsData.at(dwDocId);
  doc.strURL = result.GetString("strDocURL");
  if (doc.strURL.IsEmpty()) {
    Report(L"0X80093E7");
    LogFailure(L"%s | doc import fail, dwDocID = [%lu]", kName, dwDocId);
    return bubble->SetState(DocMsgState::Failed);
  }
  Report(L"0X80093E6");
  LogInfo(kDocLogTag, L"%s | doc import success, dwDocID = [%lu]", kName, dwDocId);

  doc.buffXML = Util::Convert::Utf8FromWS(MakeMessageXml(doc));
  m_mapDocsData.insert_or_assign(dwDocId, doc);
  if (doc.buffXML.empty()) {
    LogFailure(L"%s | strXML is empty", kName);
    return bubble->SetState(DocMsgState::Failed);
  }
  SendOrFail(dwDocId, bubble, doc, kName);
  return S_OK;
}
