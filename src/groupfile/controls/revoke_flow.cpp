#include "groupfile/controls/revoke_flow.h"

#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/ui/elements.h"
#include "host/chat.h"
#include "host/dialogs.h"
#include "host/group_share.h"
#include "host/groups.h"
#include "host/msg_pack.h"
#include "host/reports.h"

namespace {

using RevokeMessage::Result;
using RevokeMessage::SessionType;

constexpr wchar_t kTag[] = L"GroupShare";
constexpr UINT kCustomDataWaitMs = 5000;

constexpr DWORD kAskedReport = 0x80091D9;
constexpr DWORD kConfirmedReport = 0x80091DA;
constexpr DWORD kDoneReport = 0x80091DB;

// The server's answers for a file that is not there any more, which is what was asked for.
constexpr int kFileAlreadyGone[] = {-103, -302};

struct PackAndHead {
  CComPtr<IZQMsgPack> pack;
  Bag head;
};

// The head is null, and the reason logged, when it cannot be had.
PackAndHead ReadMsgPack(const Bag& dataMsg, LPCWSTR caller) {
  PackAndHead message{dataMsg.GetInterface<IZQMsgPack>("iMsgPack"), {}};
  if (!message.pack) {
    LogInfo(kTag, L"%s failed to get iMsgPack", caller);
  } else if (FAILED(message.pack->GetHead(message.head.Put())) || !message.head) {
    LogInfo(kTag, L"%s failed to get msgpack head", caller);
  }
  return message;
}

// False also for a message that cannot be read: waiting would not help it.
bool IsCustomDataMissing(const Bag& dataMsg) {
  if (!dataMsg) return false;
  const Bag head = ReadMsgPack(dataMsg, L"IsMsgPackHasCustomData").head;
  return head && !head.Has("pCustomData");
}

bool Confirm(DWORD groupUin) {
  const auto box = CreateElement<IWBMessageBoxEx>(nullptr);
  if (!box) return false;
  box->SetStyle(L"MsgBoxEx");
  box->SetContent(LoadText(L"IDS_RecallFile_ConfirmDlg_Content_For_Group"));
  box->SetTitle(LoadText(L"IDS_MESSAGE_BOX_TITLE"));
  box->SetBoxType(MB_YESNO | MB_ICONEXCLAMATION);
  int answer = 0;
  box->ShowModalOver(Util::ChatSession::GetChatSessionViewFrame(groupUin, ChatType::Group), &answer,
                     0);
  return answer == IDYES;
}

template <class Value>
void ReportStep(DWORD id, DWORD groupUin, Value value) {
  Util::DataReport2::DataReport(id, Util::Group::GetCodeByUin(groupUin), static_cast<DWORD>(value));
}

void LogStep(LPCWSTR step, const RevokeSubject& subject) {
  LogInfo(kTag, L"%s, fid[%s], folder[%s], name[%s]", step, subject.fileId, subject.folder,
          subject.fileName);
}

// Logs the answer to the delete of the subject's file, and gives the revoke's result.
Result ReadDeleteAnswer(const Bag& event, const RevokeSubject& subject) {
  const int code = event.GetInt("int32_ret_code");
  LogStep(CZQStringW::Format(L"[revoke group file]revoke file return code[%d]", code), subject);
  const bool gone = code == 0 || std::ranges::count(kFileAlreadyGone, code) > 0;
  return gone ? Result::Done : Result::Refused;
}

bool IsDeleteAnswer(const Bag& event) {
  return event.GetEnum<GroupShareEventType>("eventType") == GroupShareEventType::DeleteAnswer;
}

void CompleteRevoke(DWORD groupUin, const Bag& revokeData, Result result, DWORD doneReportValue) {
  FanOut(
      L"OnRevokeComplete(RevokeMessage::SessionType::SESSION_TYPE_GROUP, "
      L"static_cast<DWORD>(m_dwGroupId), m_pRevokeData, pRevokeResult, pExtraData)",
      &IRevokeMessageExt::OnRevokeComplete, SessionType::SESSION_TYPE_GROUP, groupUin, revokeData,
      Bag::Create().Set("uint32_result", static_cast<DWORD>(result)),
      Bag::Create().Set("bNoFirstNoteTips", true));
  if (result == Result::Done) ReportStep(kDoneReport, groupUin, doneReportValue);
}

// A revoke whose control went while its delete was out. It waits for the server's answer to that
// delete, which comes even when the engine that sent it goes first, and which is -1 when the server
// says nothing in time. Once the host lets the plug-in go, no answer can be heard any more: then
// it ends as the control's own destruction would have ended it.
class OrphanedRevoke : public CComObjectRoot, public IUnknown {
 public:
  COM_MAP(IUnknown);

  static void Start(const RevokeSubject& subject, const Bag& revokeData, DWORD doneReportValue) {
    const auto revoke = Make<OrphanedRevoke>();
    revoke->m_subject = subject;
    revoke->m_revokeData = revokeData;
    revoke->m_doneReportValue = doneReportValue;
    revoke->m_groupShareSink.Bind<&IGroupShareExt::OnGroupShareEvent>(
        revoke.Get(), &OrphanedRevoke::OnGroupShareEvent);
    if (!revoke->m_groupShareSink.Register()) return revoke->Complete(Result::Done);
    Waiting().push_back(revoke);
  }

  static void CompleteAll() {
    for (const CComPtr<OrphanedRevoke>& revoke : std::exchange(Waiting(), {})) {
      LogStep(L"[revoke group file]revoke complete as the client quits", revoke->m_subject);
      revoke->Complete(Result::Done);
    }
  }

 private:
  // Each holds itself here until it is complete.
  static std::vector<CComPtr<OrphanedRevoke>>& Waiting() {
    static std::vector<CComPtr<OrphanedRevoke>> waiting;
    return waiting;
  }

  // The sink holds this object over the call.
  HRESULT OnGroupShareEvent(DWORD dwGroupUin, IZQData* pData) {
    const Bag event = pData;
    if (!event || !IsDeleteAnswer(event) || dwGroupUin != m_subject.groupUin ||
        event.GetString("str_file_id") != m_subject.fileId) {
      return S_OK;
    }
    std::erase_if(Waiting(), [this](const auto& revoke) { return revoke.Get() == this; });
    Complete(ReadDeleteAnswer(event, m_subject));
    return S_OK;
  }

  void Complete(Result result) {
    m_groupShareSink.Unregister();
    m_groupShareSink.Clear();
    CompleteRevoke(m_subject.groupUin, m_revokeData, result, m_doneReportValue);
  }

  RevokeSubject m_subject;
  Bag m_revokeData;
  DWORD m_doneReportValue = 0;
  SinkPtr<CGroupShareExt> m_groupShareSink;
};

}  // namespace

RevokeFlow::~RevokeFlow() {
  if (m_phase == Phase::Idle) return;
  LogStep(L"[revoke group file]revoke complete in ctrl destruct function", m_begun);
  m_notifySink.Clear();
  NoThrow([&] {
    if (m_phase == Phase::Deleting) {
      // The control only stops drawing: whether the file went is the server's to say.
      OrphanedRevoke::Start(m_begun, m_pRevokeData, DoneReportValue());
    } else {
      // While it waits no delete has gone out, so the file is still shared.
      OnRevokeComplete(m_begun.groupUin, Result::NoCustomData);
    }
  });
}

void RevokeFlow::CompleteOrphanedRevokes() { OrphanedRevoke::CompleteAll(); }

void RevokeFlow::ListenForMsgPack() {
  m_mayWait = true;
  m_notifySink.Bind<&IRevokeMessageNotifyEventExt::OnUpdateFileMsgPack4AmboUploadCtrl>(
      this, &RevokeFlow::OnUpdateFileMsgPack4AmboUploadCtrl);
  m_notifySink.Register();
}

bool RevokeFlow::CanRevokeFile() {
  const RevokeSubject subject = m_describe();
  if (!IsMsgRevokeMenuItemEnabled() || Util::Group::IsVisitorInPublicGroup(subject.groupUin)) {
    return false;
  }
  if (subject.selfSent) {
    m_nRevokerRole = RevokerRole::Sender;
    return true;
  }

  BOOL byAdministrator = FALSE;
  BOOL byOwner = FALSE;
  Util::Group::GetIsUserAdminOrCreator(subject.groupUin, subject.senderUin, byAdministrator,
                                       byOwner);
  const GroupRole role = Util::Group::GetSelfRole(subject.groupUin);
  if (byOwner || role == GroupRole::Member) return false;
  if (byAdministrator && role == GroupRole::Administrator) return false;

  if (role == GroupRole::Owner) m_nRevokerRole = RevokerRole::Owner;
  if (role == GroupRole::Administrator) m_nRevokerRole = RevokerRole::Administrator;
  return true;  // With an unknown role, the server decides.
}

bool RevokeFlow::RevokeFile() {
  const auto hold = m_owner.KeepAlive();
  const DWORD groupUin = m_describe().groupUin;
  ReportStep(kAskedReport, groupUin, m_nRevokerRole);
  if (!IsSelfOnline()) {
    WriteGroupFileChatTip(groupUin, LoadText(L"IDS_RecallFile_Bluebar_OfflineTips"));
    return false;
  }
  if (!Confirm(groupUin)) return false;
  Begin(m_describe());
  return true;
}

void RevokeFlow::Begin(const RevokeSubject& subject) {
  LogStep(CZQStringW::Format(L"[revoke group file]begin revoke file, groupuin[%u], busid[%u]",
                             subject.groupUin, subject.busId),
          subject);
  LogInfo(kTag, L"[revoke group file]fileremotepath is[%s]", subject.remotePath);
  ReportStep(kConfirmedReport, subject.groupUin, m_nRevokerRole);

  const Bag revokeData = Bag::Create();
  if (!revokeData) return;
  m_pRevokeData = revokeData;
  m_begun = subject;
  FanOut(
      L"OnBeginRevoke(RevokeMessage::SessionType::SESSION_TYPE_GROUP, m_dwGroupId, m_pRevokeData, "
      L"nullptr)",
      &IRevokeMessageExt::OnBeginRevoke, SessionType::SESSION_TYPE_GROUP, subject.groupUin,
      revokeData, nullptr);

  if (!m_mayWait || !IsCustomDataMissing(subject.dataMsg)) return SendDelete(subject);
  LogInfo(kTag, L"[revoke group file]custom data is null in msgpack, need wait for customdata");
  m_phase = Phase::WaitingForCustomData;
  m_waitTimer.SetTimeout(kCustomDataWaitMs);
}

void RevokeFlow::SendDelete(const RevokeSubject& subject) {
  m_phase = Phase::Deleting;
  m_waitTimer.Erase();
  const Bag request = Bag::Create()
                          .Set("strDeleteFileId", subject.fileId)
                          .Set("remotePath", subject.folder)
                          .Set("dwDeleteBusId", subject.busId);
  FanOut(L"DeleteFiles(m_dwGroupId, pRevokeData)", &IGroupShareExt::DeleteFiles, subject.groupUin,
         request);
}

HRESULT RevokeFlow::OnUpdateFileMsgPack4AmboUploadCtrl(SessionType type, DWORD uin, DWORD msgTime,
                                                       UINT_PTR, LPCWSTR fileId,
                                                       IZQData* customData) {
  const auto hold = m_owner.KeepAlive();
  const RevokeSubject subject = m_describe();
  if (type != SessionType::SESSION_TYPE_GROUP || uin != subject.groupUin) return S_FALSE;
  if (!subject.dataMsg || !customData) return E_FAIL;
  if (subject.fileId != fileId) return S_FALSE;

  m_onMsgPackReady(msgTime);
  LogStep(CZQStringW::Format(L"OnUpdateFileMsgPack4AmboUploadCtrl, groupuin[%u]", uin), subject);
  const auto [pack, head] = ReadMsgPack(subject.dataMsg, L"OnUpdateFileMsgPack4AmboUploadCtrl");
  if (!head) return E_FAIL;

  // The message's other control may have been told first.
  const bool wasMissing = !head.Has("pCustomData");
  if (wasMissing) pack->SetHead(head.Clone().Set("pCustomData", customData));
  if (m_phase != Phase::WaitingForCustomData) return wasMissing ? S_OK : S_FALSE;

  LogStep(L"[revoke group file]custom data has been updated, continue revoke", subject);
  SendDelete(subject);
  return S_OK;
}

void RevokeFlow::OnWaitTimeout() {
  const auto hold = m_owner.KeepAlive();
  LogStep(L"[revoke group file]wait for custom data timeout", m_begun);
  OnRevokeComplete(m_begun.groupUin, Result::NoCustomData);
}

// The answer counts whoever asked for the delete.
HRESULT RevokeFlow::OnGroupShareEvent(DWORD dwGroupUin, IZQData* pData) {
  const Bag event = pData;
  if (!event) return E_FAIL;
  if (!IsDeleteAnswer(event)) return S_OK;
  const RevokeSubject subject = m_describe();
  if (dwGroupUin != subject.groupUin) return S_OK;
  if (event.GetString("str_file_id") != subject.fileId) return S_FALSE;

  const auto hold = m_owner.KeepAlive();
  OnRevokeComplete(dwGroupUin, ReadDeleteAnswer(event, subject));
  return S_OK;
}

void RevokeFlow::OnRevokeComplete(DWORD groupUin, Result result) {
  m_phase = Phase::Idle;
  m_waitTimer.Erase();
  CompleteRevoke(groupUin, m_pRevokeData, result, DoneReportValue());
}

DWORD RevokeFlow::DoneReportValue() const {
  const bool withRole = m_successReport == SuccessReport::WithRole;
  return static_cast<DWORD>(withRole ? m_nRevokerRole : RevokerRole::Sender);
}
