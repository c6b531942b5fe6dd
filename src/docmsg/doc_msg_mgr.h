// Sends a local file into a chat as an online document: writes a local message with a bubble, has
// the host convert the file, and sends the structured message that carries the link.
#pragma once

#include <map>

#include "atl/registrar.h"
#include "docmsg/temp_session_sender.h"
#include "frame/hostsdk/chat_frame_sink.h"
#include "frame/hostsdk/component.h"
#include "frame/hostsdk/doc_import_sink.h"
#include "frame/hostsdk/message_sinks.h"
#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/listeners.h"
#include "host/doc_message.h"

struct CDocFileImportExt : Sink<IDocFileImportExt> {
  SINK_EVENT(GetShowGuideTipFlag, 2);
  SINK_EVENT(OnCreateGuideTip, 0);
  SINK_EVENT(IsCustomKeyExists, 2);
  SINK_EVENT(IsDocDiscussCustomKeyExists, 2);
  SINK_EVENT(GetDocFileTypeByFileName, 2);
  SINK_EVENT(IsTransToTumbraDocxSupportedFileType, 2);
  SINK_EVENT(OnNeedImportDocsForDiscuss, 1);
  SINK_EVENT(OnNeedImportDocsForBuddy, 1);
};

struct CZQSessionSendSink : Sink<IZQSessionSendSink> {
  SINK_EVENT(OnSendMsgReply, 3);
};

// All that is known of one document message.
struct DocsData {
  // Whether there is somebody to send it to.
  bool HasValidChatType() const {
    return nChatType >= ChatType::Buddy && nChatType <= ChatType::Discuss;
  }

  CComPtr<IZQMsgPack> pMsgPack;
  Bag pFrameData;
  ChatType nChatType;
  DWORD dwUin;
  DWORD dwMsgTime;
  DWORD dwMsgRandom;
  CZQStringW bsFilePath;
  CZQStringW bsTitle;
  CZQStringW strURL;    // Empty until the import has succeeded.
  std::string buffXML;  // UTF-8; empty until it is made.
};

struct PendingDocTransfer {
  DWORD dwDocId;
  DocsData doc;
  std::string bufUUID;
};

class CDocMsgMgr : public ExtensionProvider, public IDispatchImpl<IDocMsgMgr> {
 public:
  COM_MAP(EXTENSION_PROVIDER_INTERFACES, IDocMsgMgr);

  static constexpr ATL::ClassRegistration kRegistration = {L"CDocMsgMgr Object",
                                                           L"CDocMsgMgr.CDocMsgMgr", L"apartment"};

  CDocMsgMgr();

  STDMETHODIMP UnInit() override;
  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;
  STDMETHODIMP ShowMsg2Ambo(DWORD dwUin, ChatType nChatType, IZQData* pData) override;

 private:
  static constexpr UINT kTransferTimerId = 1;

  // doc_msg_mgr.cpp: the records.
  CComPtr<IDMCtrl> GetDMCtrlByDocId(DWORD dwDocId) const;
  bool IsDocCtrlSending(DWORD dwDocId) const;
  void OnDmCtrlDestroy(IYKElement* element);

  // doc_msg_mgr_message.cpp: the local message and its bubble.
  void BindBubbleEvents(IDMCtrl* bubble);
  HRESULT WBRichFrameExt_FrameCreate(REFCLSID frameClass, IZQData* data, IYKElement* parent);
  void StartDocument(DWORD dwDocId, IDMCtrl* bubble, DocsData doc, std::string uuid);
  HRESULT OnNeedImportDocsForBuddy(IZQData* data);
  HRESULT OnNeedImportDocsForDiscuss(IZQData* data);

  // doc_msg_mgr_conversion.cpp
  void OnTimer();
  void TransferDocs(const PendingDocTransfer& pending);
  bool RequestImport(const PendingDocTransfer& pending);
  void OnDocFileImportBegin() {}
  HRESULT OnDocFileImportEnd(IZQData* data);

  // doc_msg_mgr_send.cpp
  void SendOrFail(DWORD dwDocId, IDMCtrl* bubble, const DocsData& doc, LPCWSTR caller);
  bool SendDOcsMsg(DWORD dwDocId, const DocsData& doc);
  bool SendToTempSession(DWORD dwDocId, DWORD dwUin, IZQMsgPack* pack);
  HRESULT OnSendGroupMsgReply(int nResult, IZQMsgPack* pack);
  HRESULT OnSendTmpSessionMsgReply(int nResult, IZQMsgPack* pack);
  HRESULT OnSendReply(int nResult, IZQMsgPack* pack, LPCWSTR caller);

  // doc_msg_mgr_actions.cpp
  // One that stays until the user closes it.
  static void WriteTip(DWORD dwUin, ChatType type, LPCWSTR textKey);
  std::optional<DocsData> DocOfEvent(IZQData* event, LPCWSTR caller) const;
  void LogUnknownDoc(LPCWSTR caller) const;
  void OnTransferClick(IZQData* event);
  void OnCollect(IZQData* event);
  void OnOpen(IZQData* event);
  void OnReSend(IZQData* event);
  void OnRevoke(IZQData* event);
  bool IsChatBusy(DWORD dwUin, ChatType type) const;
  HRESULT OnChatFrameEvent(DWORD dwUin, ChatEvent event, IZQData* data);
  HRESULT OnConfirmCanCloseChatFrame(DWORD dwUin, IZQData* data, BOOL mayAsk, BOOL* canClose);

  // A doc id is the key of each of these, and is never used again.
  DWORD m_dwLastDocId = 0;
  std::map<DWORD, CComPtr<IDMCtrl>> m_mapDmCtrl;
  std::vector<PendingDocTransfer> m_vecPendingTransfer;
  std::map<DWORD, DocsData> m_mapDocsData;
  std::map<DWORD, TempSessionDocsMsgSender> m_mapTempSessionSender;

  CYKEventListenerHelper m_events;
  Timer m_transferTimer{kTransferTimerId, this, &CDocMsgMgr::OnTimer};
  SinkPtr<CWBChatFrameExt> m_chatFrameSink;
  SinkPtr<CWBRichFrameExt> m_richFrameSink;
  SinkPtr<CDocFileImportExt> m_importExtensionSink;
  SinkPtr<CDocFileImportSink> m_importSink;
  SinkPtr<CZQSessionSendSink> m_sendReplySink;
  SinkPtr<CZQSessionSendSink> m_tempSessionReplySink;
};
