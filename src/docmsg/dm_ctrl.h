// The bubble of a document message. It knows nothing of conversions or sends: the manager sets its
// state, and it raises the user's clicks as events that carry {"dwDocId"}.
#pragma once

#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/custom_control.h"
#include "frame/hostsdk/ui/listeners.h"
#include "host/doc_message.h"

namespace DocMsgCtrlEvent {

inline constexpr YKEventId kForward{0x10002};
inline constexpr YKEventId kCollect{0x10003};
inline constexpr YKEventId kOpen{0x10004};
inline constexpr YKEventId kResend{0x10005};
inline constexpr YKEventId kRevoke{0x10006};

}  // namespace DocMsgCtrlEvent

class CDMCtrl : public TYKCustomControl<IDMCtrl> {
 public:
  STDMETHODIMP Create(IYKElement* parent, IZQData* data) override;
  STDMETHODIMP Destroy() override;
  STDMETHODIMP OnMessage(IYKElement* element, YKMessage* message, LPARAM, LPARAM, LPARAM) override;

  STDMETHODIMP SetInfo(LPCWSTR title, DocKind kind, LPCWSTR titleExtension) override;
  STDMETHODIMP SetState(DocMsgState state) override;
  STDMETHODIMP GetState(DocMsgState* state) override;
  STDMETHODIMP ProgressBegin() override;

 private:
  enum TimerId : UINT { kProgressTimerId = 1, kSentTimerId = 2 };

  HRESULT Init();
  void UnInit();
  void EraseTimers();
  HRESULT ShowState(DocMsgState state);
  void ShowProgress(int value);
  void ShowContextMenu();
  void Fire(YKEventId event);

  void OnProgressTick();
  void OnSentDelayOver() { ShowState(DocMsgState::Sent); }
  void OnForwardClick() { Fire(DocMsgCtrlEvent::kForward); }
  void OnCollectClick() { Fire(DocMsgCtrlEvent::kCollect); }
  void OnRevokeClick() { Fire(DocMsgCtrlEvent::kRevoke); }
  void OnOpenClick();
  void OnResendClick();

  CComPtr<IYKProgress> m_pProgress;
  CComPtr<IYKMenu> m_pMenu;
  DWORD m_dwDocId = 0;
  bool m_bProgressRunning = false;
  int m_nProgress = 0;
  DocMsgState m_bSucState = DocMsgState::None;

  CYKEventListenerHelper m_events;
  Timer m_progressTimer{kProgressTimerId, this, &CDMCtrl::OnProgressTick};
  Timer m_sentTimer{kSentTimerId, this, &CDMCtrl::OnSentDelayOver};
};
