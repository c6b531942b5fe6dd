// What the cloud page's bridge tells the window that embeds it.
#pragma once

#include "clouddrive/sdk/transfer_interfaces.h"
#include "frame/hostsdk/sink.h"
#include "host/chat.h"

inline constexpr wchar_t kCirrumLog[] = L"CirrumTrellin";

struct IWebInvokeHandlerSink : IUnknown {
  STDMETHOD(OnDragInOperation)(const std::vector<CZQStringW>* paths) PURE;

  STDMETHOD(OnAddTask)
  (LPCWSTR taskId, LPCWSTR saveName, uint64_t size, LPCWSTR folder, LPCWSTR thumbnailUrl,
   BOOL fileExisted, BOOL byClick, LPCWSTR url) PURE;
  STDMETHOD(OnConnecting)(LPCWSTR taskId) PURE;
  STDMETHOD(OnConnected)(LPCWSTR taskId) PURE;
  STDMETHOD(OnProgress)(LPCWSTR taskId, LPCWSTR fraction, LPCWSTR speed) PURE;
  // For a download that was refused there is no task id, and `file` is the page's name for it.
  STDMETHOD(OnComplete)
  (LPCWSTR taskId, LPCWSTR file, int error, LPCWSTR, LPCWSTR, int firstError) PURE;
  STDMETHOD(OnCancel)(LPCWSTR taskId) PURE;
  STDMETHOD(OnPause)(LPCWSTR taskId) PURE;
  STDMETHOD(OnResume)(LPCWSTR taskId) PURE;

  STDMETHOD(OnSendDragFiles)(LPCWSTR dragKey, int error, ChatType chatType, DWORD uin) PURE;
  STDMETHOD(OnAsyncSelectFolderBegin)(int scanId) PURE;
  STDMETHOD(OnFolderFilesInfoUpdate)(int scanId, int entries) PURE;
  STDMETHOD(OnAsyncSelectFolderComplete)(int scanId, int entries, int error) PURE;
  STDMETHOD(OnDragDownload)(LPCWSTR dataHandle, LPCWSTR folder) PURE;

  STDMETHOD(OnPageLoadComplete)(BOOL loaded) PURE;
  STDMETHOD(OnMsgBoxAlert)(LPCWSTR title, LPCWSTR text, int iconType) PURE;
  STDMETHOD(OnMsgBoxConfirm)(LPCWSTR title, LPCWSTR text, int iconType, int* confirmed) PURE;
  STDMETHOD(OnVrxEvent)(VrxEvent type, LPCWSTR json) PURE;
  STDMETHOD(OnTriggerDownload)(BOOL dropped) PURE;
  STDMETHOD(OnSetAppWinFocus)() PURE;
  STDMETHOD(OnClientMsgBox)(LPCWSTR title, LPCWSTR text, UINT style, int* button) PURE;
  STDMETHOD(OnTrellinComplete)() PURE;
  STDMETHOD(OnQueryLoginData)() PURE;
};
DECLARE_IID(IWebInvokeHandlerSink, "4B7E19C2-6A05-4D3F-B8E1-52C90F7A6D34");

struct CWebInvokeHandlerSink : Sink<IWebInvokeHandlerSink> {
  SINK_EVENT(OnDragInOperation, 1);
  SINK_EVENT(OnAddTask, 8);
  SINK_EVENT(OnConnecting, 1);
  SINK_EVENT(OnConnected, 1);
  SINK_EVENT(OnProgress, 3);
  SINK_EVENT(OnComplete, 6);
  SINK_EVENT(OnCancel, 1);
  SINK_EVENT(OnPause, 1);
  SINK_EVENT(OnResume, 1);
  SINK_EVENT(OnSendDragFiles, 4);
  SINK_EVENT(OnAsyncSelectFolderBegin, 1);
  SINK_EVENT(OnFolderFilesInfoUpdate, 2);
  SINK_EVENT(OnAsyncSelectFolderComplete, 3);
  SINK_EVENT(OnDragDownload, 2);
  SINK_EVENT(OnPageLoadComplete, 1);
  SINK_EVENT(OnMsgBoxAlert, 3);
  SINK_EVENT(OnMsgBoxConfirm, 4);
  SINK_EVENT(OnVrxEvent, 2);
  SINK_EVENT(OnTriggerDownload, 1);
  SINK_EVENT(OnSetAppWinFocus, 0);
  SINK_EVENT(OnClientMsgBox, 4);
  SINK_EVENT(OnTrellinComplete, 0);
  SINK_EVENT(OnQueryLoginData, 0);
};
