// Taking a group file's message back: who may, the question, the delete, and the outcome for the
// host's revoke extensions. A member of the control that shows the message:
//
//   RevokeFlow m_revoke{this, &Control::DescribeForRevoke, &Control::OnMsgPackReady,
//                       RevokeFlow::SuccessReport::WithRole};
#pragma once

#include "frame/hostsdk/timer.h"
#include "host/revoke.h"

struct CRevokeMessageNotifyEventExt : Sink<IRevokeMessageNotifyEventExt> {
  SINK_EVENT(OnUpdateFileMsgPack4AmboUploadCtrl, 6);
};

// What the control knows at the moment.
struct RevokeSubject {
  DWORD groupUin = 0;
  DWORD senderUin = 0;
  bool selfSent = false;
  DWORD busId = 0;
  CZQStringW fileId = {};
  CZQStringW folder = {};
  CZQStringW fileName = {};
  CZQStringW remotePath = {};
  Bag dataMsg = {};  // Holds the message as "iMsgPack".
};

class RevokeFlow {
 public:
  // The value that the report of a successful revoke carries.
  enum class SuccessReport { WithRole, WithZero };

  // `describe` gives the RevokeSubject. `onMsgPackReady` takes the message's new time (DWORD).
  template <class Owner, class Describe, class OnReady>
  RevokeFlow(Owner* owner, Describe describe, OnReady onMsgPackReady, SuccessReport report)
      : m_owner(*owner),
        m_describe(std::bind_front(describe, owner)),
        m_onMsgPackReady(BindHandler(owner, onMsgPackReady)),
        m_successReport(report) {}
  // Ends a revoke that waits for the message; one whose delete is out ends with the answer to that
  // delete.
  ~RevokeFlow();

  // Ends, as done, each revoke that still waits for the answer to its delete after its control
  // went: for the moment the host lets the plug-in go, when no answer can come any more.
  static void CompleteOrphanedRevokes();

  // From here on the flow hears when the server confirms the message, and a revoke waits for that.
  void ListenForMsgPack();

  // Also takes down the role under which the user would revoke.
  bool CanRevokeFile();
  // Asks the user first. False when the user is offline or declines.
  bool RevokeFile();

  // For the owner's group-share sink to pass on: the delete's answer ends the revoke.
  HRESULT OnGroupShareEvent(DWORD dwGroupUin, IZQData* pData);

 private:
  enum class Phase { Idle, WaitingForCustomData, Deleting };
  enum class RevokerRole : DWORD { Sender = 0, Owner = 1, Administrator = 2 };

  static constexpr UINT kWaitTimerId = 1001;

  void Begin(const RevokeSubject& subject);
  void SendDelete(const RevokeSubject& subject);
  HRESULT OnUpdateFileMsgPack4AmboUploadCtrl(RevokeMessage::SessionType type, DWORD uin,
                                             DWORD msgTime, UINT_PTR, LPCWSTR fileId,
                                             IZQData* customData);
  void OnWaitTimeout();
  void OnRevokeComplete(DWORD groupUin, RevokeMessage::Result result);
  DWORD DoneReportValue() const;

  // Held over each call out, because the host may answer by removing the message.
  CComObjectRoot& m_owner;
  const std::function<RevokeSubject()> m_describe;
  const std::function<HRESULT(DWORD)> m_onMsgPackReady;
  const SuccessReport m_successReport;

  bool m_mayWait = false;
  Phase m_phase = Phase::Idle;
  RevokerRole m_nRevokerRole = RevokerRole::Sender;
  RevokeSubject m_begun;  // For the destructor, which can no longer ask the owner.
  Bag m_pRevokeData;
  Timer m_waitTimer{kWaitTimerId, this, &RevokeFlow::OnWaitTimeout};
  SinkPtr<CRevokeMessageNotifyEventExt> m_notifySink;
};
