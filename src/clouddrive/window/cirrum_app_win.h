// The window that shows the cloud drive's page.
#pragma once

#include "clouddrive/cloudpage/web_invoke_handler.h"
#include "clouddrive/window/page_caller.h"
#include "frame/hostsdk/posted_task.h"
#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/custom_window.h"
#include "frame/hostsdk/ui/listeners.h"

// Where in the cloud drive an upload goes.
enum class UploadDirType : int { Own = 0, Group = 1, Current = 2 };

struct ICirrumAppWin : IYKStandardWin {
  STDMETHOD(SetUrl)(LPCWSTR url) PURE;  // Before Create.
  STDMETHOD(GoToSpecialDir)(LPCWSTR name) PURE;
  STDMETHOD(GoToGroupDir)(LPCWSTR name) PURE;
  // The file waits until the page is ready. One that does not exist is ignored.
  STDMETHOD(AddUploadFile)(LPCWSTR path, UploadDirType type) PURE;
};
DECLARE_IID(ICirrumAppWin, "E3FBC0E9-04C1-4A85-9406-B83B34F78D6C");

class CCirrumAppWin : public TYKCustomStandardWin<ICirrumAppWin>,
                      public IServiceProvider,
                      public IOleWindow {
 public:
  COM_MAP(CUSTOM_WINDOW_INTERFACES(ICirrumAppWin), IServiceProvider, IOleWindow);

  CCirrumAppWin();

  STDMETHODIMP Create(IYKElement* parent, IZQData*) override;
  STDMETHODIMP Destroy() override;
  STDMETHODIMP OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b,
                         LPARAM c) override;

  STDMETHODIMP SetUrl(LPCWSTR url) override;
  STDMETHODIMP GoToSpecialDir(LPCWSTR name) override;
  STDMETHODIMP GoToGroupDir(LPCWSTR name) override;
  STDMETHODIMP AddUploadFile(LPCWSTR path, UploadDirType type) override;

  STDMETHODIMP QueryService(REFGUID, REFIID iid, void** out) override;
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  static constexpr UINT kUploadTimerId = 1;
  static constexpr UINT kEventTimerId = 2;

  struct UploadEntry {
    CZQStringW path;
    UploadDirType type;
  };
  using UploadList = std::vector<UploadEntry>;

  HRESULT CreatePage(IYKElement* parent);
  HRESULT GoToDir(LPCWSTR caller, LPCWSTR function, LPCWSTR name);
  void OnEventTimer() { m_page.CallOldestEvent(); }
  void OnSetAppWinFocus() { SetFocus(); }

  void OnMsgBoxAlert(LPCWSTR title, LPCWSTR text, int iconType);
  void OnMsgBoxConfirm(LPCWSTR title, LPCWSTR text, int iconType, int* confirmed);
  void OnClientMsgBox(LPCWSTR title, LPCWSTR text, UINT style, int* button);
  int ShowBox(LPCWSTR title, LPCWSTR text, UINT style);
  bool Confirm(LPCWSTR title, LPCWSTR text, int iconType);

  void OnWindowCloseEvent(IZQData* data);
  bool PageLetsClose(bool exiting);
  bool AllowsClose(const VARIANT& answer);
  bool ConfirmClose(const CZQStringW& question);

  // What the bridge reports, on its way to the page.
  void BindNotifications();
  HRESULT OnAddTask(LPCWSTR taskId, LPCWSTR saveName, uint64_t size, LPCWSTR folder,
                    LPCWSTR thumbnailUrl, BOOL fileExisted, BOOL byClick, LPCWSTR url);
  HRESULT OnConnecting(LPCWSTR taskId);
  HRESULT OnConnected(LPCWSTR taskId);
  HRESULT OnProgress(LPCWSTR taskId, LPCWSTR fraction, LPCWSTR speed);
  HRESULT OnComplete(LPCWSTR taskId, LPCWSTR file, int error, LPCWSTR fourth, LPCWSTR fifth,
                     int firstError);
  HRESULT OnCancel(LPCWSTR taskId);
  HRESULT OnPause(LPCWSTR taskId);
  HRESULT OnResume(LPCWSTR taskId);
  HRESULT OnSendDragFiles(LPCWSTR dragKey, int error, ChatType chatType, DWORD uin);
  HRESULT OnAsyncSelectFolderBegin(int scanId);
  HRESULT OnFolderFilesInfoUpdate(int scanId, int entries);
  HRESULT OnAsyncSelectFolderComplete(int scanId, int entries, int error);
  HRESULT OnDragDownload(LPCWSTR dataHandle, LPCWSTR folder);
  HRESULT OnQueryLoginData();
  void OnVrxEvent(VrxEvent type, LPCWSTR json);
  void OnWebEvent_OnVrxEvent(VrxEvent type, const CZQStringW& json);

  // Local files, on their way to the page.
  void OnTrellinComplete();
  void UploadWaitingFiles();
  HRESULT OnDragInOperation(const std::vector<CZQStringW>* paths);
  void TellOfFilesNotUploaded();
  void OnTriggerDownload() { m_bInnerDrag = false; }
  HRESULT UploadMultiFiles(UploadList& files);
  HRESULT UploadCertainTypeFiles(const UploadList& files, LPCWSTR directory);
  bool HandleMessage(YKMessage& message);
  void OnDragEnter(YKDropMessage& drag);
  bool PageAcceptsDrops();
  bool OnDrop(YKDropMessage& drop);
  void SetDropHighlight(bool on);

  CZQStringW m_strUrl;
  CComPtr<IYKWebControl> m_pWebCtrl;
  PageCaller m_page;
  WebInvokeHandler m_bridge;

  UploadList m_vecUploadFiles;
  bool m_bTrellinComplete = false;  // The page is ready.
  bool m_bCanUpload = true;         // The drag that is over the page may be dropped.
  bool m_bInnerDrag = false;        // It began in the page.
  bool m_bUserClosed = false;       // The user closed the window, while the client goes on.

  Drusk::ScopedRunnableMethodFactory<CCirrumAppWin> m_tasks{this};
  Timer m_uploadTimer{kUploadTimerId, this, &CCirrumAppWin::UploadWaitingFiles};
  Timer m_eventTimer{kEventTimerId, this, &CCirrumAppWin::OnEventTimer};
  CYKEventListenerHelper m_listeners;
  SinkPtr<CWebInvokeHandlerSink> m_bridgeSink;
};
