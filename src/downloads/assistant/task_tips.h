// The popup tip that tells the user of the assistant's unfinished downloads.
#pragma once

#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/custom_control.h"
#include "frame/hostsdk/ui/listeners.h"
#include "host/download_assistant.h"
#include "host/popup_tip.h"

struct CZQPopupTipSink : Sink<IZQPopupTipSink> {
  SINK_EVENT(OnInitUpdate, 1);
  SINK_EVENT(OnMessage, 4);
};

class CDownloadTaskTips : public TYKCustomControl<IDownloadTaskTips> {
 public:
  CDownloadTaskTips();

  STDMETHODIMP Destroy() override;
  STDMETHODIMP ShowTips(UINT count) override;
  STDMETHODIMP CloseTips() override;

 private:
  static constexpr UINT kDisplayTimerId = 0;

  void FinalRelease() override;

  void OnInitUpdate(IYKWin* window);
  template <class Handler>
  void AddLink(int x, LPCWSTR textKey, Handler onClick);
  void OnTipMessage(IYKElement*, LPARAM, LPARAM, YKMessage* message);
  void OnContinueDownload();
  void OnCheckDetails();
  void OnTimer();

  UINT m_nCount = 0;
  CComPtr<IYKWin> m_spTipWindow;
  CYKEventListenerHelper m_linkEvents;
  Timer m_displayTimer{kDisplayTimerId, this, &CDownloadTaskTips::OnTimer};
  SinkPtr<CZQPopupTipSink> m_tipSink;
};
