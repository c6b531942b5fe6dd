// The main extension: where the plug-in meets the host's chats, group windows and app box. Each
// group of methods lives in the file named above it, which also binds and registers its sinks.
#pragma once

#include <map>
#include <set>

#include "frame/extension/extension_sinks.h"
#include "frame/extension/mivo_disk.h"
#include "frame/hostsdk/chat_frame_sink.h"
#include "frame/hostsdk/component.h"
#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "frame/hostsdk/groupshare/rich_frame_store.h"
#include "frame/hostsdk/posted_task.h"
#include "frame/hostsdk/server_action_sink.h"
#include "frame/hostsdk/sinks.h"
#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/listeners.h"
#include "groupfile/transfer/handler_interface.h"
#include "host/dialogs.h"

// Where an upload was started. The host passes further values of its own.
enum class UploadEntry : BYTE { Unknown = 0, Toolbar = 1, FilesTab = 2, Direct = 4, Forward = 5 };

// The two Pick kinds open a file dialog before anything else happens with files: PickForHost then
// reports the choice to the host, while PickAndUpload uploads it. Direct and Listed bring their
// files along.
enum class UploadRequestKind { PickForHost, Direct, PickAndUpload, Listed };

// The sinks are members bound to this object, and the host calls in through them. An upload
// request goes through RequestUpload, which starts it at once or parks it until OnCallback brings
// the group's privilege. Files taken from a sent message wait in m_interceptedFiles until the
// timer turns them into such requests.
class CStashbayExt : public ExtensionProvider {
 public:
  CStashbayExt();

  STDMETHODIMP Init() override;
  STDMETHODIMP UnInit() override;
  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;

  // One request on its way from a sink to the handler. It is copied when it is parked or posted,
  // so it must not point into the caller's data.
  struct UploadFileInfo {
    DWORD groupUin;
    UploadRequestKind kind;
    UploadEntry entry = UploadEntry::Unknown;
    // Empty for the Pick kinds until the dialog has closed. A Listed request may end up empty too,
    // when each of its files is refused; StartUpload then does nothing.
    std::vector<CZQStringW> files = {};
    DWORD fileType = 0;
    CZQStringW folderName = L"/";
    CZQStringW remoteFolder = {};
    // For a direct upload this is 1 when it is forwarded and 0 otherwise. Requests with options
    // take it from nRemindType.
    DWORD remindType = 0;
    Bag extraData = {};
  };

  // Made when the message is intercepted, because the time must be read from the pack while that
  // is at hand. The record then needs nothing more from the message.
  struct TransDocsRecord {
    ChatType chatType;
    DWORD uin;
    DWORD msgTime;
    CZQStringW filePath;
  };

 private:
  struct InterceptedFiles {
    // A list for each message, because the engine limits the files of one request.
    std::vector<std::vector<CZQStringW>> lists;
    bool due = false;  // The group's chat has sent its message.
  };

  // stashbay_ext.cpp
  static UINT NextTimerId();
  int ShowChatMessageBox(DWORD uin, const CZQStringW& text, const CZQStringW& title, UINT flags);

  // group_share_entry.cpp
  void ServeGroupShare();
  CComPtr<IGroupShareHandler> FindHandler(DWORD uin) const;
  CComPtr<IGroupShareHandler> GetHandler(DWORD uin);
  CComPtr<IGroupShareHandler> CreateGroupShareHandler(DWORD uin);
  static void IntroduceGroup(IGroupShareHandler& handler, DWORD uin);
  template <auto Method>
  HRESULT ForwardBag(DWORD uin, IZQData* data);
  HRESULT DownloadFile(DWORD uin, const Bag& request);
  HRESULT DownloadFileByXQ(DWORD uin, const Bag& request);
  void DeleteCompleteTask(DWORD uin, DWORD taskId);
  HRESULT GetTaskInfo(DWORD uin, DWORD taskId, IZQData* result);
  HRESULT CheckFileUploading(DWORD uin, const CZQStringW& localPath, BOOL* uploading);
  void SaveGroupInfoInStorage(DWORD uin, LPCWSTR localPath, LPCWSTR remotePath, TaskState state,
                              BOOL downloaded);
  HRESULT FetchGroupInfo(DWORD uin, IZQArray* entries);

  // upload_start.cpp
  void ServeUploads();
  static CComPtr<IZQGroup> GetGroupObject(DWORD uin);
  void GetUploadFiles(DWORD uin);
  void UploadFiles(DWORD uin, const Bag& options);
  HRESULT UploadFilesEx(DWORD uin, const Bag& options);
  HRESULT GroupDirectUploadFile(DWORD uin, const Bag& request);
  HRESULT IsFetchingUploadPrivilege(DWORD groupCode, BOOL* fetching);
  bool CheckLocalFileForUpload(DWORD uin, const CZQStringW& path);
  HRESULT RequestDirectUpload(DWORD uin, std::vector<CZQStringW> paths, UploadEntry entry);
  bool RequestUpload(const UploadFileInfo& request);
  // Expects a group that the host knows; RequestUpload has checked this.
  void AwaitPrivilege(const UploadFileInfo& request);
  HRESULT OnCallback(UINT_PTR, const Bag& answer);
  // Leaves alone the groups whose query is still in flight, whereas AbortParkedUploads empties the
  // whole map.
  void AbortUnansweredUploads();
  void AbortParkedUploads();
  void RefuseUploads(DWORD uin, DWORD groupCode, const std::vector<UploadFileInfo>& requests);
  void StartUpload(const UploadFileInfo& request);
  // Takes its own copy, since it runs as a posted task and fills in the chosen files.
  void ShowUploadFileDialog(UploadFileInfo request);
  void UploadFilesToGroup(const UploadFileInfo& request);

  // chat_events.cpp
  void ServeChats();
  HRESULT OnChatEvent(DWORD uin, ChatEvent event, const Bag& data);
  HRESULT OnSendEvent(DWORD uin, ChatEvent event, const Bag& data);
  HRESULT OnChatFrameEvent(IUnknown* chatFrame, ChatEvent event, const Bag& data);
  HRESULT OnChatFrameCreated(DWORD uin);
  void OnComfirmCanCloseCF(DWORD uin, const Bag& data, BOOL mayAsk, BOOL* canClose);
  void OnChatClosing(DWORD uin);

  // dropped_files.cpp
  void OnFilesDropped(DWORD uin, ChatEvent event, const Bag& data);
  static bool IsDropBlockedByGroup(DWORD uin);
  void AddDroppedFilesToInput(DWORD uin, const std::vector<CZQStringW>& paths);

  // sent_files.cpp
  void ServeShareFrame();
  HRESULT InterceptGroupFileSend(DWORD uin, const Bag& data);
  HRESULT OnGroupMsgSent(DWORD uin);
  HRESULT OnTimer();
  HRESULT UploadDueFiles();
  static void StartTransDocs(const std::vector<TransDocsRecord>& queue);
  void OnDoAction(ShareFrameAction action, const Bag& data);

  // links.cpp
  void ServeLinks();
  HRESULT OnAction(const GUID* source, const Bag& parameters, const GUID* action);
  HRESULT OnRouteData(const CZQStringW& route, const Bag& input, IZQData* output);
  void OnGroupLinkClicked(REFGUID kind, const Bag& info);
  void OpenGroupFileLink(const CZQStringW& text, DWORD uin);
  void OnRichFrameEvent(const Bag& data);

  // group_window.cpp
  void ServeGroupWindow();
  void OnRunApp(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, DWORD uin);
  void OnTabBtnSelChanged(DWORD uin, LPARAM, GroupTab tab);
  HRESULT GetTipProperties(REFGUID, const Bag& context, IZQData** properties);
  HRESULT GetTipControl(REFGUID, const Bag& context, IYKElement*, IYKElement** control);
  void OnTipEvent(REFGUID, ElementExtEvent event, const Bag& result, const Bag& context);

  // app_box.cpp
  void ServeAppBox();
  HRESULT GetEntityInfo(REFGUID, IZQData** info);
  HRESULT OnGetAppWin(REFGUID windowId, IYKElement** window);
  void OnActiveApp();
  HRESULT OnAppActive(DWORD appId, IZQData* context, BOOL* handled);
  HRESULT ShowStashbayAppWin();
  HRESULT StartMivoDiskApp(IZQData* context, BOOL* handled);
  void OnYKElementDestroy();
  HRESULT OnIMContactFlagChange(ContactFlagKind kind, const Array& contacts, ContactFlag flag);

  // save_to_cloud.cpp
  void ServeSaveToCloud();
  HRESULT GetFileItemProperties(REFGUID, const Bag& item, IZQData** properties);
  void OnFileItemEvent(REFGUID, ElementExtEvent event, IZQData*, const Bag& item);

  // The maps are by group uin.
  std::map<DWORD, CComPtr<IGroupShareHandler>> m_handlers;
  // Requests that wait for the privilege of their group, in the order in which they came. They are
  // taken out before they are started, refused or aborted, so a call back into this object does
  // not meet them again.
  std::map<DWORD, std::vector<UploadFileInfo>> m_parkedUploads;
  // An entry may have no lists, when a message held only documents or no files at all. The next
  // round of uploads drops it once it is due.
  std::map<DWORD, InterceptedFiles> m_interceptedFiles;
  std::map<DWORD, GroupTab> m_tabs;
  std::set<DWORD> m_tipGroups;
  // Shared by all groups, so each record carries its own uin. Init and UnInit clear it, and
  // OnTimer hands it on.
  std::vector<TransDocsRecord> m_conversions;
  CComPtr<IWBMessageBoxEx> m_messageBox;
  // The group whose chat shows m_messageBox, or 0 when ShowChatMessageBox is not waiting for an
  // answer.
  DWORD m_dwMessageBoxUin = 0;
  CComPtr<IYKStandardWin> m_appWin;
  CMivoDisk m_disk;
  RichFrameStore m_richFrames;

  CYKEventListenerHelper m_eventListener;
  SinkPtr<CWBChatFrameExt> m_chatSink;
  SinkPtr<CWBChatFrameEvt> m_chatFrameSink;
  SinkPtr<CWBChatFrameExt> m_sendSink;
  SinkPtr<CGroupShareExt> m_groupShareSink;
  // One sink serves the queries of all groups, so OnCallback has to find the group from the code
  // in the answer.
  SinkPtr<CZQCallback> m_privilegeSink;
  SinkPtr<CShareFrameExt> m_shareFrameSink;
  SinkPtr<CZQDataRouteFilterExt> m_routeSink;
  SinkPtr<CServerConfigurableActionExt> m_actionSink;
  SinkPtr<CAppGroupToolbarCtrlEvtExt> m_toolbarSink;
  SinkPtr<CGroupPluginAppExt> m_groupAppSink;
  SinkPtr<CPreloadGroupAmboExt> m_preloadSink;
  SinkPtr<CYKElementExt> m_tipSink;
  // Serves both the message menu and the history menu.
  SinkPtr<CYKElementExt> m_fileItemSink;
  SinkPtr<CZQTrellinEntityExt> m_entitySink;
  SinkPtr<CAppLogicExt> m_appLogicSink;
  SinkPtr<CYKElementDestroyListener> m_appWinDestroySink;
  SinkPtr<CZQIMContactFlagEvent> m_contactFlagSink;
  // One timer serves all groups; the due flag of each entry tells whose files may go.
  Timer m_sendTimer{NextTimerId(), this, &CStashbayExt::OnTimer};
  // Declared last and so destroyed first, while the members that a posted task uses still exist.
  Drusk::ScopedRunnableMethodFactory<CStashbayExt> m_tasks{this};
};
