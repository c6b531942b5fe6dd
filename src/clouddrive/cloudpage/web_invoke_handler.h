// The cloud page's bridge: the functions that the page calls. A member of the cloud drive's window.
#pragma once

#include <map>

#include "clouddrive/cloudpage/folder_scan.h"
#include "clouddrive/cloudpage/previews.h"
#include "clouddrive/cloudpage/web_download_task.h"
#include "clouddrive/cloudpage/web_invoke_handler_sink.h"
#include "clouddrive/sdk/page_uploads.h"
#include "clouddrive/shared/shell_change_notifier.h"
#include "downloads/downloader.h"
#include "frame/hostsdk/chat_frame_sink.h"
#include "frame/hostsdk/posted_task.h"

// Every event runs the page's script, and every box or drag a message loop. After either, any
// member may have changed and the window may be closed, so nothing points into a member across one.
class WebInvokeHandler {
 public:
  // The page gets these as results and, although they are positive, as HRESULTs.
  enum Refusal : HRESULT {
    kBadArguments = 24000001,
    kTargetRefused = 24000002,
    kTooManyDownloads = 24000003,
    kNotStarted = 24000004,
    kUnknownTask = 24000005,
    kDriveRootChosen = 42260001,
  };

  WebInvokeHandler();
  ~WebInvokeHandler() { Uninit(); }

  void SetWebControl(IYKWebControl* web) { m_webControl = web; }
  void SetEventSink(IWebInvokeHandlerSink* sink) { m_eventSink = sink; }
  // Held until Uninit.
  void SetOwnerWindow(IYKStandardWin* window);
  void Init();
  // Ends every transfer and scan.
  void Uninit();

  HRESULT JSInvoke(LPCWSTR function, DISPPARAMS* arguments, VARIANT* result);

 private:
  enum AsyncCall : UINT { kCompleteDrop = 1, kCompleteChatDrop = 3 };

  struct PageFunction {
    LPCWSTR name;
    HRESULT (WebInvokeHandler::*run)(const PageCall&);
  };

  struct FolderScanTask {
    FolderScan scan;
    DWORD lastUpdateTick = TickNow();
    std::vector<FolderFileEntry> entries;
    explicit FolderScanTask(FolderScan::Receiver receiver) : scan(std::move(receiver)) {}
  };

  static const PageFunction kPageFunctions[45];

  template <class Event, class... Args>
  HRESULT Fire(Event event, const Args&... args) {
    const auto hold = m_ownerWindow;
    return m_eventSink ? (m_eventSink.Get()->*event)(args...) : E_FAIL;
  }
  template <auto Function>
  HRESULT Uploads(const PageCall& call) {
    return (m_uploads.*Function)(call);
  }

  bool IsOpen() const { return m_ownerWindow != nullptr; }
  bool IsPageTrusted() const;
  HRESULT OnAsyncCall(UINT id);
  HRESULT GetSupportFunctions(const PageCall& call);
  void ShowNotice(const CZQStringW& text) const;
  // With a trailing backslash.
  std::optional<CZQStringW> BrowseForFolder() const;

  // Downloads.
  void BindDownloaderEvents();
  HRESULT ClickDownload(const PageCall& call);
  HRESULT RawDownloadFile(const PageCall& call);
  HRESULT AbortDownload(const PageCall& call);
  template <auto Operation>
  HRESULT ControlDownload(const PageCall& call) {
    return ControlDownload(call, Operation);
  }
  HRESULT ControlDownload(const PageCall& call, decltype(&IDownloader::Pause) operation);
  bool IsSuitableToDownload(WebDownloadTask& task);
  bool ConfirmOverwrite(const WebDownloadTask& task);
  CComPtr<IDownloader> DownloaderFor(const WebDownloadTask& task);
  bool CanStart(const WebDownloadTask& task);
  HRESULT AddDownloadTask(WebDownloadTask task, bool byClick);
  HRESULT ReportRefusal(const CZQStringW& fileName, HRESULT code);
  void CancelAllDownloads();
  std::optional<WebDownloadTask> FindTaskById(const CZQStringW& taskId) const;
  std::optional<WebDownloadTask> FindTaskByHandle(uint64_t handle) const;
  void RemoveTask(const WebDownloadTask& task);
  template <auto Event>
  HRESULT OnDownloadEvent(IDownloader*, uint64_t handle);
  HRESULT OnDownloadProgress(IDownloader*, uint64_t handle, float percent, int speed);
  HRESULT OnDownloadComplete(IDownloader* sender, uint64_t handle, DWORD error);
  void ShowDownloadError(const CZQStringW& saveName);

  // Drags out of the page.
  HRESULT DragDownload(const PageCall& call);
  HRESULT DragMultiFileDownload(const PageCall& call);
  HRESULT DragFiles(const PageCall& call);
  bool StartDragOut(const std::optional<DragRequest>& request);
  void AddTargetPathForGUID(const CZQStringW& key, const CZQStringW& folder);
  HRESULT CompleteDrop();
  HRESULT DownloadInto(const CZQStringW& folder, const DragRequest& drag);
  void OnChatFrameEvent(DWORD uin, ChatEvent event, IZQData* data);
  HRESULT CompleteChatDrop();

  // Folder scans.
  HRESULT AsyncSelectFolder(const PageCall& call);
  HRESULT CancelAsyncSelectFolder(const PageCall& call);
  HRESULT GetFolderFilesCount(const PageCall& call);
  HRESULT GetFolderFilesInfo(const PageCall& call);
  HRESULT ReleaseFolderFilesData(const PageCall& call);
  bool StartFolderScan(int id, const CZQStringW& folder, int maxDepth);
  void AddFileList(int id, std::vector<FolderFileEntry> entries, bool done);

  // The smaller services.
  HRESULT AllowShowMessage(const PageCall& call);
  HRESULT PageLoadComplete(const PageCall& call);
  HRESULT MsgBoxAlert(const PageCall& call);
  HRESULT MsgBoxConfirm(const PageCall& call);
  HRESULT InstallCirrum(const PageCall& call);
  HRESULT OpenFile(const PageCall& call);
  HRESULT OpenFileDirectory(const PageCall& call);
  HRESULT FlashEnable(const PageCall& call);
  HRESULT PreviewImage(const PageCall& call);
  HRESULT PreviewDocument(const PageCall& call);
  HRESULT IsCanPreviewImage(const PageCall& call);
  HRESULT IsCanPreviewDocument(const PageCall& call);
  HRESULT SetEnable(const PageCall& call);
  HRESULT GetVersion(const PageCall& call);
  HRESULT BrowserForFolder(const PageCall& call);
  HRESULT WindowFunctionMounted(const PageCall& call);
  HRESULT GetLoginData(const PageCall& call);
  void OnInstallFinish(LPCWSTR moduleName);
  void OnInstallCancel(LPCWSTR moduleName);

  CComPtr<IWebInvokeHandlerSink> m_eventSink;
  CComPtr<IYKWebControl> m_webControl;
  CComPtr<IYKStandardWin> m_ownerWindow;
  bool m_promptDownloadFail = true;

  // Each from Init until Uninit; the accelerated one too, although no download of the page runs
  // on it.
  CComPtr<IDownloader> m_acceleratedDownloader;
  CComPtr<IDownloader> m_httpDownloader;
  CComPtr<IDownloader> m_cloudDownloader;
  std::vector<WebDownloadTask> m_runningDownloads;

  std::optional<DragRequest> m_drag;  // The latest, until it is dropped into a folder.
  CZQStringW m_dropKey;
  CZQStringW m_dropFolder;
  Bag m_pendingChatDrop;
  CSHChangeNotifier m_notifier{this, &WebInvokeHandler::AddTargetPathForGUID};

  PageUploads m_uploads;
  PreviewTypes m_previewTypes;
  std::map<int, FolderScanTask> m_folderScans;

  SinkPtr<CWebJSHostSink> m_scriptHostSink;
  SinkPtr<CZQAsyncCallback> m_asyncSink;
  SinkPtr<CDownloaderEventSink> m_downloaderSink;
  SinkPtr<CClickInstEvt> m_clickInstallSink;
  SinkPtr<CWBChatFrameExt> m_chatFrameSinks[2];
  Drusk::ScopedRunnableMethodFactory<WebInvokeHandler> m_posted{this};
};

// What the downloader appends to a file's name until it is complete.
CZQStringW TempFileExtOf(IDownloader* downloader);
