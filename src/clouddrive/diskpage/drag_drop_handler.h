// The bridge between the disk page and the desktop: the page's nine functions, its downloads, and
// drags in both directions.
#pragma once

#include "clouddrive/diskpage/drag_download_task.h"
#include "clouddrive/shared/page_call.h"
#include "clouddrive/shared/shell_change_notifier.h"
#include "frame/hostsdk/exit_flow_sink.h"
#include "frame/hostsdk/ui/listeners.h"
#include "host/p2p_downloader.h"

// What the bridge tells the window that owns it.
struct IIEDragDropHandlerSink : IUnknown {
  STDMETHOD(OnDragInOperation)(const std::vector<CZQStringW>& paths) PURE;
  STDMETHOD(OnAddTask)(LPCWSTR taskId, LPCWSTR fileName, uint64_t size) PURE;
  STDMETHOD(OnConnecting)(LPCWSTR taskId) PURE;
  STDMETHOD(OnConnected)(LPCWSTR taskId) PURE;
  STDMETHOD(OnProgress)(LPCWSTR taskId, LPCWSTR percent, LPCWSTR speed) PURE;
  STDMETHOD(OnComplete)(LPCWSTR taskId, LPCWSTR savedPath, DWORD result) PURE;
  STDMETHOD(OnPageLoadComplete)(BOOL loaded) PURE;
  STDMETHOD(OnMsgBoxAlert)(LPCWSTR caption, LPCWSTR text, int type) PURE;
  STDMETHOD(OnMsgBoxConfirm)(LPCWSTR caption, LPCWSTR text, int type, BOOL* confirmed) PURE;
};
DECLARE_IID(IIEDragDropHandlerSink, "27C4E9B0-85F3-4A61-BD78-3F9A06C5E1D2");

struct CZQHttpP2PDownloaderSink : Sink<IZQHttpP2PDownloaderSink> {
  SINK_EVENT(OnConnecting, 1);
  SINK_EVENT(OnConnected, 1);
  SINK_EVENT(OnProgress, 3);
  SINK_EVENT(OnComplete, 5);
};

// The files of one drag out of the page, and whether the page listed more than it can start.
struct DragList {
  std::vector<DragDownloadTask> tasks;
  bool moreThanFit = false;
};

// Counted, so that it outlives its window while a dialog, a drag or a download of its own is open:
// only it can move a finished download into place.
class CIEDragDropHandler : public CComObjectRoot, public IUnknown {
 public:
  COM_MAP(IUnknown);

  explicit CIEDragDropHandler(IIEDragDropHandlerSink* owner);

  void SetWebCtrl(IYKWebControl* web);

 private:
  using Tasks = std::vector<DragDownloadTask>;

  // drag_drop_handler.cpp
  struct PageFunction {
    LPCWSTR name;
    HRESULT (CIEDragDropHandler::*run)(const PageCall&);
  };
  static const PageFunction kPageFunctions[9];

  HRESULT OnJSInvoke(LPCWSTR name, DISPPARAMS* arguments, VARIANT* result);
  HRESULT AllowShowMessage(const PageCall& call);
  HRESULT PageLoadComplete(const PageCall& call);
  HRESULT MsgBoxAlert(const PageCall& call);
  HRESULT MsgBoxConfirm(const PageCall& call);
  HRESULT InstallCirrum(const PageCall& call);

  // drag_drop_handler_downloads.cpp
  // From the arguments (address, size, name).
  static std::optional<DragDownloadTask> TaskOf(const PageCall& call);
  HRESULT ClickDownload(const PageCall& call);
  HRESULT AbortDownload(const PageCall& call);
  bool CheckBeforeDownload(DragDownloadTask& task);
  static void ShowDownloadLimit();
  bool FitsBesideRunningTasks(const DragDownloadTask& task) const;
  bool ConfirmOverwrite(const DragDownloadTask& task) const;
  HRESULT AddTask(DragDownloadTask task);
  void AddDroppedTask(const DragDownloadTask& task);
  DragDownloadTask* FindRunning(DWORD handle);
  void RemoveTask(DWORD handle);
  HRESULT OnConnecting(DWORD handle);
  HRESULT OnConnected(DWORD handle);
  HRESULT OnProgress(DWORD handle, double fraction);
  HRESULT OnComplete(DWORD handle, DWORD, LPCWSTR savedPath, DWORD result, BOOL* handled);
  void OnHostExit();

  // drag_drop_handler_drags.cpp
  HRESULT DragDownload(const PageCall& call);
  HRESULT DragMultiFileDownload(const PageCall& call);
  HRESULT DragOut(const PageCall& call, const CZQStringW& key, DragList drag);
  HRESULT OnAddTargetPath(const CZQStringW& key, const CZQStringW& folder);
  HRESULT OnDrop(YKMessage* message);

  const CComPtr<IIEDragDropHandlerSink> m_owner;
  const CComPtr<IZQHttpP2PDownloader> m_downloader = GetHostService<IZQHttpP2PDownloader>();
  CComPtr<IYKWebControl> m_web;
  Tasks m_runningTasks;
  CComPtr<IUnknown> m_holdWhileDownloading;  // This object, while it has running tasks.
  CZQStringW m_strDragKey;
  DragList m_drag;
  bool m_exited = false;  // The host has begun to exit.

  CSHChangeNotifier m_notifier{this, &CIEDragDropHandler::OnAddTargetPath};
  CYKMessageListenerHelper m_messages;
  SinkPtr<CWebJSHostSink> m_scriptHostSink;
  SinkPtr<CZQHttpP2PDownloaderSink> m_downloaderSink;
  SinkPtr<CWBExitFlowExt> m_exitSink;
};
