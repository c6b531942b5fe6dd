// Writing the local document message, and placing its bubble.
#include "docmsg/dm_ctrl.h"
#include "docmsg/doc_log.h"
#include "docmsg/doc_msg_mgr.h"
#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/reports.h"
#include "host/file_system.h"

namespace {

constexpr wchar_t kFrameCreate[] = L"CDocMsgMgr::WBRichFrameExt_FrameCreate";
// Bubbles that are placed within this time are converted in one pass.
constexpr UINT kTransferDelayMs = 10;

HRESULT BuildMediaMsg(IZQMsgPack* pack, const Bag& data) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::BuildMediaMsg";
  LogInfo(kDocLogTag, L"[%s]", kName);
  if (!pack) return LogFailure(L"[%s]BuildMediaMsg", kName);
  const auto bubble = QueryHostService<IDMCtrl>();
  if (!bubble) return LogFailure(L"[%s]pMsgCtrl is null.", kName);
  const auto element = AppendMsgElement<IZQCustomElement>(pack);
  if (!element) return E_FAIL;

  const Bag info = Bag::Create()
                       .Set("bSelfMsg", true)
                       .Set("bMsgCombine", true)
                       .SetInterface("ExtraData", bubble);
  element->SetFrameInfo(__uuidof(IDMCtrl), GetPluginName(), info);
  element->SetCustomData(data);
  return S_OK;
}

// The message and its data get the same time and random.
void Stamp(IZQMsgPack* pack, const Bag& data) {
  if (const DWORD time = data.GetDWord("dwMsgTime")) {
    Util::Msg::SetMsgTime(pack, time);
  } else {
    data.Set("dwMsgTime", static_cast<DWORD>(Util::Msg::GetMsgTime(pack)));
  }
  data.Set("dwMsgRandom", Util::Msg::GetMsgRand32(pack)).SetInterface("pMsgPack", pack);
}

HRESULT WriteDocMessage(DWORD dwUin, ChatType nChatType, const Bag& data) {
  const auto pack = Util::Msg::CreateMsgPack();
  if (pack) Stamp(pack, data);  // First, since the element may take a copy of the data.
  if (FAILED(BuildMediaMsg(pack, data))) return LogFailure(L"BuildMediaMsg failed.");

  const Bag show = Bag::Create()
                       .Set("dwShowType", kShowTypeFrame)
                       .Set("bSaveMsg", true)
                       .Set("bSelfMsg", true)
                       .Set("dwSenderUin", Util::Contact::GetSelfUin())
                       .Set("nChatFrameType", nChatType)
                       .Set("dwChatFrameID", dwUin);
  if (Util::ChatSession::WriteMsgInChatSession(dwUin, nChatType, pack, kShowTypeFrame, show,
                                               TRUE)) {
    return S_FALSE;
  }
  data.SetInterface("pMsgPack", nullptr);
  return E_FAIL;
}

// Takes the pack out of the custom data, which the pack itself holds. So a message that is shown
// again is not sent again.
DocsData TakeDocsData(const Bag& frame) {
  const Bag custom = frame.GetBag("pCustomData");
  const Bag info = frame.GetBag("pInfoData");
  DocsData doc{.pMsgPack = custom.GetInterface<IZQMsgPack>("pMsgPack"),
               .pFrameData = frame,
               .nChatType = info.GetEnum("nChatFrameType", ChatType::None),
               .dwUin = info.GetDWord("dwChatFrameID"),
               .dwMsgTime = custom.GetDWord("dwMsgTime"),
               .dwMsgRandom = custom.GetDWord("dwMsgRandom"),
               .bsFilePath = custom.GetString("bsFilePath"),
               .bsTitle = Util::FS::GetFileName(custom.GetString("bsFilePath")),
               .strURL = custom.GetString("strURL"),
               .buffXML = custom.GetBytes("buffXML")};
  custom.SetInterface("pMsgPack", nullptr);
  return doc;
}

void ShowSending(IDMCtrl* bubble, const DocsData& doc) {
  const CZQStringW suffix = Util::FS::GetFileSuffix(doc.bsFilePath).MakeLower();
  if (suffix == L"xls" || suffix == L"xlsx") {
    bubble->SetInfo(doc.bsTitle, DocKind::Spreadsheet, LoadText(L"IDS_QuorvexDocs_EXCEL"));
  } else {
    bubble->SetInfo(doc.bsTitle, DocKind::Document, LoadText(L"IDS_QuorvexDocs_DOC"));
  }
  bubble->SetState(DocMsgState::Sending);
}

// Also while a program that edits it has it open.
bool CanBeRead(const CZQStringW& path) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  return UniqueHandle(OrNull(CreateFileW(FS::ConvertToPureFile(path), GENERIC_READ, kShareAll,
                                         nullptr, OPEN_EXISTING, 0, nullptr))) != nullptr;
}

// The key of the text that says why the file cannot be converted; null when there is nothing to
// convert, or the file can be read.
LPCWSTR FindFaultOfSource(const Bag& data) {
  if (!data.GetBytes("buffXML").empty()) return nullptr;
  const CZQStringW path = data.GetString("bsFilePath");
  if (FS::IsDirectoryExist(path)) return L"NewShare_Error036";
  return CanBeRead(path) ? nullptr : L"NewShare_Error038";
}

Bag MessageDataOf(const Bag& request) {
  return Bag::Create()
      .Set("dwMsgTime", request.GetDWord("dwMsgTime"))
      .Set("bsFilePath", request.GetString("strFilePath"));
}

}  // namespace

STDMETHODIMP CDocMsgMgr::ShowMsg2Ambo(DWORD dwUin, ChatType nChatType, IZQData* pData) {
  static constexpr wchar_t kName[] = L"CDocMsgMgr::ShowMsg2Ambo";
  return NoThrow([&] {
    LogInfo(kDocLogTag, L"ShowMsg2Ambo dwGroupUin[%lu],nChatType[%d]", dwUin, nChatType);
    if (!pData) {
      LogFailure(L"%s | pData is null", kName);
    } else if (Bag(pData).GetString("bsFilePath").IsEmpty()) {
      LogFailure(L"%s | bsFilePath is empty", kName);
    } else if (const LPCWSTR fault = FindFaultOfSource(pData)) {
      LogFailure(L"%s | bsFilePath cannot be read", kName);
      WriteTip(dwUin, nChatType, fault);
    } else {
      Report(L"0X80093E5");
      return WriteDocMessage(dwUin, nChatType, pData);
    }
    return S_OK;
  });
}

HRESULT CDocMsgMgr::WBRichFrameExt_FrameCreate(REFCLSID frameClass, IZQData* data,
                                               IYKElement* parent) {
  LogInfo(kDocLogTag, L"[%s]", kFrameCreate);
  if (frameClass != __uuidof(IDMCtrl)) return LogFailure(L"[%s]guid is error.", kFrameCreate);
  const Bag frame = data;
  if (!frame) return LogFailure(L"[%s]pFrameData is null", kFrameCreate);
  if (!frame.GetInterface<IWBMsgRichEdit>("iFrameContainer")) return E_FAIL;
  if (!frame.GetBag("pCustomData")) return LogFailure(L"[%s]pCustomData is null", kFrameCreate);
  if (!frame.GetBag("pInfoData")) return LogFailure(L"[%s]pInfoData is null", kFrameCreate);
  const auto bubble = frame.GetBag("pInfoData").GetInterface<IDMCtrl>("ExtraData");
  if (!bubble) return LogFailure(L"[%s]pMsgCtrl is null.", kFrameCreate);

  const DWORD dwDocId = ++m_dwLastDocId;
  bubble->Create(parent, frame.Set("dwDocId", dwDocId));
  DocsData doc = TakeDocsData(frame);
  if (!doc.pMsgPack) return LogFailure(L"%s | get pMsgPack fail ", kFrameCreate);
  StartDocument(dwDocId, bubble, std::move(doc), frame.GetBag("pCustomData").GetBytes("bufUUID"));
  return S_OK;
}

void CDocMsgMgr::StartDocument(DWORD dwDocId, IDMCtrl* bubble, DocsData doc, std::string uuid) {
  ShowSending(bubble, doc);
  BindBubbleEvents(bubble);
  m_mapDmCtrl[dwDocId] = bubble;
  if (doc.buffXML.empty()) {
    doc.strURL = {};  // The link will be that of the new import.
    m_vecPendingTransfer.push_back({dwDocId, std::move(doc), std::move(uuid)});
    m_transferTimer.SetTimeout(kTransferDelayMs);
  } else {
    m_mapDocsData.insert_or_assign(dwDocId, doc);
    SendOrFail(dwDocId, bubble, doc, kFrameCreate);
  }
}

void CDocMsgMgr::BindBubbleEvents(IDMCtrl* bubble) {
  m_events.Listen(bubble, DocMsgCtrlEvent::kForward, this, &CDocMsgMgr::OnTransferClick);
  m_events.Listen(bubble, DocMsgCtrlEvent::kCollect, this, &CDocMsgMgr::OnCollect);
  m_events.Listen(bubble, DocMsgCtrlEvent::kOpen, this, &CDocMsgMgr::OnOpen);
  m_events.Listen(bubble, DocMsgCtrlEvent::kResend, this, &CDocMsgMgr::OnReSend);
  m_events.Listen(bubble, DocMsgCtrlEvent::kRevoke, this, &CDocMsgMgr::OnRevoke);
  m_events.ListenWithSource(bubble, YKEventId::Destroyed, this, &CDocMsgMgr::OnDmCtrlDestroy);
}

HRESULT CDocMsgMgr::OnNeedImportDocsForBuddy(IZQData* data) {
  const Bag request = data;
  if (!request) return E_FAIL;
  ShowMsg2Ambo(request.GetDWord("dwUin"), request.GetEnum<ChatType>("nChatType"),
               MessageDataOf(request).SetBytes("bufUUID", request.GetBytes("bufUUID")));
  return S_OK;
}

HRESULT CDocMsgMgr::OnNeedImportDocsForDiscuss(IZQData* data) {
  const Bag request = data;
  if (!request) return E_FAIL;
  ShowMsg2Ambo(request.GetDWord("dwUin"), ChatType::Discuss, MessageDataOf(request));
  return S_OK;
}
