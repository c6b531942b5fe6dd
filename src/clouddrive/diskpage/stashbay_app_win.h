// The window of the disk page. It turns the bridge's events into calls of the page's script.
#pragma once

#include "clouddrive/diskpage/drag_drop_handler.h"
#include "frame/hostsdk/ui/custom_window.h"
#include "host/disk_window.h"

// Each number is the count of arguments that the event brings, not what the handler takes:
// OnPageLoadComplete brings one, and the window binds a handler without parameters to it.
struct CIEDragDropHandlerSink : Sink<IIEDragDropHandlerSink> {
  SINK_EVENT(OnDragInOperation, 1);
  SINK_EVENT(OnAddTask, 3);
  SINK_EVENT(OnConnecting, 1);
  SINK_EVENT(OnConnected, 1);
  SINK_EVENT(OnProgress, 3);
  SINK_EVENT(OnComplete, 3);
  SINK_EVENT(OnPageLoadComplete, 1);
  SINK_EVENT(OnMsgBoxAlert, 3);
  SINK_EVENT(OnMsgBoxConfirm, 4);
};

class CStashbayAppWin : public TYKCustomStandardWin<IStashbayAppWin> {
 public:
  CStashbayAppWin();

  STDMETHODIMP Create(IYKElement* parent, IZQData*) override;
  STDMETHODIMP Destroy() override;

  STDMETHODIMP JumpToShare(DWORD value) override;
  STDMETHODIMP JumpToTemp(DWORD value) override;

 private:
  void AttachPage();
  HRESULT Tell(LPCWSTR function, const std::vector<CZQStringW>& arguments);
  HRESULT Jump(LPCWSTR function, LPCWSTR operation, DWORD value);
  Bag CachedJump();

  HRESULT OnDragInOperation(const std::vector<CZQStringW>& paths);
  HRESULT OnAddTask(LPCWSTR taskId, LPCWSTR fileName, uint64_t size);
  HRESULT OnConnecting(LPCWSTR taskId);
  HRESULT OnConnected(LPCWSTR taskId);
  HRESULT OnProgress(LPCWSTR taskId, LPCWSTR percent, LPCWSTR speed);
  HRESULT OnComplete(LPCWSTR taskId, LPCWSTR savedPath, DWORD result);
  HRESULT OnPageLoadComplete();
  void OnMsgBoxAlert(LPCWSTR caption, LPCWSTR text, int type);
  void OnMsgBoxConfirm(LPCWSTR caption, LPCWSTR text, int type, BOOL* confirmed);
  void OnBeforeClose(IZQData* answer);

  CComPtr<IYKWebControl> m_web;
  // Decides whether Jump calls the script or stores the jump. OnPageLoadComplete sets it, and it
  // then stays set.
  bool m_bPageLoaded = false;
  CYKEventListenerHelper m_events;
  // Must stay declared before m_bridge: members are initialized in the order of their declaration,
  // and the initializer of m_bridge reads this sink.
  SinkPtr<CIEDragDropHandlerSink> m_bridgeSink;
  const CComPtr<CIEDragDropHandler> m_bridge = Make<CIEDragDropHandler>(m_bridgeSink.Get());
};
