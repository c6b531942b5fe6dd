// The structured message that the other side receives.
#include <optional>

#include "docmsg/doc_log.h"
#include "docmsg/doc_msg_mgr.h"

namespace {

constexpr wchar_t kSendDocsMsg[] = L"CDocMsgMgr::SendDOcsMsg";
constexpr size_t kLongestShortXml = 500;

HRESULT CheckRecord(const DocsData& doc) {
  if (!doc.HasValidChatType()) return LogFailure(L"%s | nChatType is invalid", kSendDocsMsg);
  if (doc.dwUin == 0) return LogFailure(L"%s | dwUin is invalid", kSendDocsMsg);
  return doc.buffXML.empty() ? LogFailure(L"%s | buffXML is invalid", kSendDocsMsg) : S_OK;
}

// Room for one byte more than the text: a text that compression does not shorten fails.
std::optional<std::string> Compress(const std::string& xml) {
  std::string packed(xml.size() + 1, '\0');
  auto length = static_cast<ULONG>(packed.size());
  const int status = Util::Encode::Compress(reinterpret_cast<BYTE*>(packed.data()), &length,
                                            reinterpret_cast<const BYTE*>(xml.data()),
                                            static_cast<ULONG>(xml.size()));
  if (status != 0 || length > packed.size()) return std::nullopt;
  packed.resize(length);
  return packed;
}

Bag HeadOf(IZQMsgPack* pack) {
  Bag head;
  if (pack) pack->GetHead(head.Put());
  return head;
}

// A reply finds its way back by this. Unlike in other bags, the key ends in a capital "ID".
DWORD DocIdOf(IZQMsgPack* pack) { return HeadOf(pack).GetBag("pCustomData").GetDWord("dwDocID"); }

HRESULT FillStructMsg(IZQMsgPack* pack, DWORD dwDocId, const DocsData& doc) {
  const auto element = AppendMsgElement<IZQStructMsgElement>(pack);
  if (!element) return LogFailure(L"%s | new STRUCTMSG fail", kSendDocsMsg);
  const auto compressed = Compress(doc.buffXML);
  if (!compressed) return LogFailure(L"%s | compress strXML fail", kSendDocsMsg);
  element->SetXml(Buffer::Create(*compressed), TRUE);
  element->SetCompressed(TRUE);

  const Bag head = HeadOf(pack)
                       .Clone()
                       .Set("dwTime", doc.dwMsgTime)
                       .Set("dwRandom", doc.dwMsgRandom)
                       .Set("pCustomData", Bag::Create().Set("dwDocID", dwDocId));
  if (doc.buffXML.size() > kLongestShortXml) head.Set("bCheckLongStructMsg", true);
  return pack->SetHead(head);
}

CComPtr<IZQSessionService> SessionServiceFor(ChatType type) {
  if (type == ChatType::Group) return GetHostService<IGroupSessionService>();
  if (type == ChatType::Discuss) return GetHostService<IDiscussSessionService>();
  return GetHostService<IBuddySessionService>();
}

}  // namespace

void CDocMsgMgr::SendOrFail(DWORD dwDocId, IDMCtrl* bubble, const DocsData& doc, LPCWSTR caller) {
  if (SendDOcsMsg(dwDocId, doc)) return;
  LogFailure(L"%s | call SendDOcsMsg fail, dwDocID = [%lu]", caller, dwDocId);
  bubble->SetState(DocMsgState::Failed);
}

// When this is true, a reply will set the bubble's final state.
bool CDocMsgMgr::SendDOcsMsg(DWORD dwDocId, const DocsData& doc) {
  if (FAILED(CheckRecord(doc))) return false;
  const auto pack = Util::Msg::CreateMsgPack();
  if (FAILED(FillStructMsg(pack, dwDocId, doc))) return false;
  if (doc.nChatType == ChatType::TempSession) return SendToTempSession(dwDocId, doc.dwUin, pack);

  CComPtr<IZQMsgSession> session;
  if (const auto service = SessionServiceFor(doc.nChatType)) {
    service->GetSession(doc.dwUin, session.Put());
  }
  if (session && SUCCEEDED(session->SendMsg(pack, nullptr, m_sendReplySink, 0))) return true;
  LogFailure(L"%s | call SendMsg faill", kSendDocsMsg);
  return false;
}

bool CDocMsgMgr::SendToTempSession(DWORD dwDocId, DWORD dwUin, IZQMsgPack* pack) {
  auto& sender = m_mapTempSessionSender.try_emplace(dwDocId, dwUin, pack).first->second;
  if (SUCCEEDED(sender.Send(m_tempSessionReplySink))) return true;
  m_mapTempSessionSender.erase(dwDocId);
  return false;
}

HRESULT CDocMsgMgr::OnSendGroupMsgReply(int nResult, IZQMsgPack* pack) {
  return OnSendReply(nResult, pack, L"CDocMsgMgr::OnSendGroupMsgReply");
}

HRESULT CDocMsgMgr::OnSendTmpSessionMsgReply(int nResult, IZQMsgPack* pack) {
  const auto sender = m_mapTempSessionSender.extract(DocIdOf(pack));  // It may hold the pack.
  return OnSendReply(nResult, pack, L"CDocMsgMgr::OnSendTmpSessionMsgReply");
}

HRESULT CDocMsgMgr::OnSendReply(int nResult, IZQMsgPack* pack, LPCWSTR caller) {
  if (!pack) return LogFailure(L"%s | pSrcMsgPack is null", caller);
  const DWORD dwDocId = DocIdOf(pack);
  if (const auto bubble = GetDMCtrlByDocId(dwDocId)) {
    LogInfo(kDocLogTag, L"%s | nResult = [%d], dwDocID = [%lu]", caller, nResult, dwDocId);
    bubble->SetState(nResult == kSessionSuccess ? DocMsgState::Sent : DocMsgState::Failed);
  } else {
    LogFailure(L"%s | GetDMCtrlByDocId fail, dwDocID = [%lu]", caller, dwDocId);
  }
  return S_OK;
}
