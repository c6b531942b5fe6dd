// The control of a group-file message: it shows the file and its transfer, and offers what can be
// done with it. Each section below has a file of its own.
#pragma once

#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "groupfile/controls/file/doc_import.h"
#include "groupfile/controls/file/file_card.h"
#include "groupfile/controls/file/online_preview.h"
#include "groupfile/controls/file/popup_menu.h"
#include "groupfile/controls/revoke_flow.h"
#include "groupfile/controls/shared/group_file_actions.h"
#include "groupfile/controls/shared/task_mirror.h"
#include "groupfile/controls/shared/thumbnail_request.h"

// Turns either a chat message or a transfer task into the state of one file, draws that state and
// carries out what the user picks. InitData fills the fields, RefreshStateLook draws them for the
// first time, and later task events go through OnStateChange, which stores the new state and
// chooses a look. A look sets the links, but a click handler reads the state afresh, so the same
// main link can pause, resume, open or download. m_nTaskState, m_bLocalFileExist and the two paths
// are shared by these steps and must be up to date before a look is drawn.
class CGroupFileTaskCtrl : public MirroredTaskCtrl<IGroupFileTaskCtrl>, public IWBRichAction {
 public:
  COM_MAP(CUSTOM_CONTROL_INTERFACES(IGroupFileTaskCtrl), IWBRichAction);

  CGroupFileTaskCtrl();

  STDMETHODIMP SetMsgData(IZQData* pMsgData, IUnknown*) override;
  STDMETHODIMP Create(IYKElement* pParent, IZQData* pParam) override;
  STDMETHODIMP Destroy() override;
  STDMETHODIMP OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b,
                         LPARAM c) override;

  STDMETHODIMP QueryActionEnabled(BOOL* pbEnabled) override;
  STDMETHODIMP GetMsgIdentity(IZQData** ppData) override;

 private:
  using Handler = void (CGroupFileTaskCtrl::*)();

  // Pairs a label with the member function that a click on it runs. The label is a raw pointer, so
  // the pair does not keep it alive.
  struct ActionLink {
    IYKLabel* label;
    Handler onClick;
  };
  // One ChooseEntries call fills both: the entry shown on the card and the one offered in the
  // menu. Both stay None when the service is missing.
  struct DocEntryKinds {
    DocEntryKind link = DocEntryKind::None;
    DocEntryKind menu = DocEntryKind::None;
  };

  static constexpr wchar_t kLogTag[] = L"GroupShare";
  // The id a control keeps when its task bag has no "taskId".
  static constexpr DWORD kNoTask = 0xFFFFFFFF;

  HRESULT CreateInFrame(IYKElement* parent, const Bag& param);
  void CreateUI(const Bag& param);
  void RequestThumbnail();
  std::array<ActionLink, 7> ActionLinks() const;
  void BindLinkClicks();
  void ListenToChat();
  HRESULT OnDragOut(YKDragBeginMessage& drag);
  // The two numbers handed in are ignored; the answer is whatever GetSize reports.
  HRESULT OnCalcSize(LONG, LONG, SIZE* size) override { return GetSize(size); }
  TaskMirror Mirror() const override;
  HRESULT OnEventChange(const Bag& event, GroupShareEventType type) override;
  HRESULT OnGroupShareEvent(DWORD dwGroupUin, IZQData* pData);
  RevokeSubject DescribeForRevoke() const;
  void OnMsgPackReady(DWORD msgTime);

  // Data
  void InitData(const Bag& param);
  void InitDataFromMsg(const Bag& message);
  void ReadFileElement(const Bag& file);
  void ReadDownloadAction(const Bag& action);
  void InitDataFromTask(const Bag& task);
  bool ReadLiveTask();
  void SetFileSize(uint64_t size);
  void SetUploadedPath(const CZQStringW& remotePath);
  // bDownloaded is passed on as it is: ShowDownloadSucceeded sets it, while a finished upload or a
  // forgotten copy leaves it false.
  void SaveRecord(bool bDownloaded = false) const;
  void ForgetLocalCopy();
  bool HasViewerAncestor() const;
  bool IsInViewerFrame() const;
  bool IsFileAvailable() const;
  Bag FillFileInfo() const;

  // Looks
  void RefreshStateLook();
  bool ShowUnfinishedUploadLook();
  HRESULT OnStateChange(const Bag& event);
  HRESULT OnSecurityStateChange(const Bag& event);
  HRESULT OnStartProgress(const Bag& event);
  HRESULT OnTaskPause(const Bag& event);
  HRESULT OnTaskResume(const Bag& event);
  HRESULT OnTaskComplete(const Bag& event);
  HRESULT ShowNoticeLook(const Bag& event, LPCWSTR textKey);
  HRESULT ShowUploadPercent(const Bag& event);
  HRESULT ShowUploadProgress(const Bag& event);
  HRESULT ShowUploadFailed(const Bag& event);
  HRESULT ShowDownloadProgress(const Bag& event);
  HRESULT ShowDownloadSucceeded(const Bag& event);
  HRESULT RefreshCtrlUI_STATE_CHANGE_DLFail(const Bag& event);
  void ShowDownloadGoneLook(const Bag& event);
  void ShowDownloadFailedLook(const Bag& event);
  HRESULT ShowEndedLook();
  void ShowSettledLook(LPCWSTR successKey);
  void ShowDownloadedLook();
  void ShowUploadedLook();
  void ShowForwardedLook();
  void ShowUploadCancelledLook();
  void ShowUploadWaitingLook();

  // Links
  void LayoutFileNameText() const;
  void UpdateFileAreaCursor();
  void ShowFileLinks();
  void ShowContinueLink() const;
  void ShowPauseCancelLinks();
  void ShowActionLinks();
  void ShowDocLinks(const DocEntryKinds& kinds) const;
  void HideActionLinks();

  // Actions
  bool IsDownloading() const;
  bool IsPreviewAllowed() const;
  void OnMainButtonClick();
  void OnSecondButtonClick();
  // The order is a plain function pointer, so a free function such as PauseTask fits. Both of its
  // arguments are DWORDs, so the compiler would not notice if group and task were swapped.
  void ControlTask(DWORD report, void (*order)(DWORD groupUin, DWORD taskId)) const;
  void Download(SavePlace place);
  void OnOpenLinkClick();
  void OpenFile();
  void OpenFolder();
  void ShowFileNotExistDialog();
  void SaveFileAs();
  void ForwardFile();
  void SendToPhone();
  void CopyFileToClipboard();
  void AddToMyCollection();
  void SaveToCirrum();
  void PreviewFile();
  void OnDownloadFromLinkClick();
  void RevokeFile();

  // Menu
  void OnMoreButtonHover();
  void OnMoreButtonClick();
  void OnFileAreaContextMenu(POINT onScreen);
  void ShowPopupMenu(bool bWithMsgItems);
  template <class Method>
  void AddMenuEntry(const MenuItem& item, Method onClick);
  void BuildMsgMenu(POINT onScreen);
  void AddLinkMenuEntries();
  void BuildFileMenu(bool bWithMsgItems);
  void AddDocMenuEntry();
  void AddSendMenuEntries(bool bInSubMenu);
  Bag GetChatFrameInfo() const;
  void ReplyMsg();
  void MultiSelectMsg(const Bag& itemData);
  void DeleteMsg(const Bag& itemData);

  // Online documents
  DocEntryKinds GetDocEntryKinds() const;
  bool IsDocDiscussSupported() const;
  bool CanOpenDocxByType() const;
  bool TryOpenInDocViewer();
  void OpenWith();
  void OnlinePreviewFile();
  void OnFileTransToTumbraDocx();
  void OnDocDiscuss();
  void ShowGuideTips();
  void OnHostViewMessage(IYKElement* source, YKMessage* message, LPARAM hidden);

  Bag m_pMsgData;  // Null in the control of an upload.
  Bag m_pDataMsg;
  MessageSource m_nSource = MessageSource::Unknown;
  CComPtr<IYKFrame> m_pFrameContainer;  // The rich edit.
  CComPtr<IYKFrame> m_spHostView;
  // Kept in step with m_u64FileSize: SetFileSize makes the text from the number, and a message
  // that gives only a text has the number parsed from it.
  CZQStringW m_strFileSizeText;
  POINT m_ptMenu = {};
  // The last "deleted" or "cancelled" error that was shown, or 0. Its repeat is skipped, so the
  // box about a deleted file does not open again.
  int m_dwLastDownloadError = 0;

  // A remembered answer, refreshed when the data is read or a download ends. It can lag behind the
  // disk.
  bool m_bLocalFileExist = false;
  bool m_bUploadCtrl = false;  // While the upload has not completed.
  // Remembers the forwarded start after m_nTaskState has moved on, so that ShowEndedLook can
  // return to the right look.
  bool m_bForwarded = false;
  bool m_bMsgPackReady = true;
  bool m_bFileAreaClickable = false;
  bool m_bLinksShown = false;  // Without them there is no context menu.
  // Set by ShowPauseCancelLinks and cleared by ShowFileLinks. IsDownloading needs it to tell a
  // running transfer from a remembered state.
  bool m_bTransferLinksShown = false;

  FileCard m_card;
  FilePopupMenu m_menu;
  DocTips m_tips;
  SceneThrottle m_scenes;
  ThumbnailRequest m_thumbnail;
  // The helpers from here on receive the control while it is still being constructed. Fields
  // declared above are already initialised by then, those declared below are not.
  GroupFileActions m_actions{this, *this};
  OnlinePreview m_preview{this, *this};
  // Two importers, so that an edit import and a discussion import are tracked apart: one that is
  // running does not block the other.
  DocImport m_editImport{*this, DocImport::Purpose::Edit};
  DocImport m_discussImport{*this, DocImport::Purpose::Discuss};
  RevokeFlow m_revoke{this, &CGroupFileTaskCtrl::DescribeForRevoke,
                      &CGroupFileTaskCtrl::OnMsgPackReady, RevokeFlow::SuccessReport::WithZero};

  CYKEventListenerHelper m_clicks;
  CYKMessageListenerHelper m_richEditMessages;
  CYKMessageListenerHelper m_moreButtonMessages;
  SinkPtr<CYKMessageListener> m_hostViewSink;
  SinkPtr<CGroupShareExt> m_groupShareSink;
};
