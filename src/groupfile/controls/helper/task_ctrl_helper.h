// Stands between the host's chats and the group-file controls: gives each message's frame its
// control, and each control the events of its transfer.
#pragma once

#include "frame/hostsdk/chat_frame_sink.h"
#include "frame/hostsdk/component.h"
#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "frame/hostsdk/groupshare/rich_picture_sink.h"
#include "frame/hostsdk/message_sinks.h"
#include "groupfile/controls/helper/forward_feeds.h"
#include "groupfile/controls/helper/task_ctrl_records.h"
#include "groupfile/controls/helper/upload_message.h"

struct CGroupFileTaskCtrlExt : Sink<IGroupFileTaskCtrlExt> {
  SINK_EVENT(GetDownloadTaskMsgData, 3);
  SINK_EVENT(GetNowDownloadTaskCtrlPtr, 3);
  SINK_EVENT(GetUploadTaskCtrlPtr, 3);
};

struct ITaskCtrlHelper : IUnknown {};
DECLARE_IID(ITaskCtrlHelper, "7C2E9B41-D358-4A6F-8B07-E5A1F3C49D62");

class CTaskCtrlHelper : public ExtensionProvider, public ITaskCtrlHelper {
 public:
  COM_MAP(EXTENSION_PROVIDER_INTERFACES, ITaskCtrlHelper);

  CTaskCtrlHelper();
  ~CTaskCtrlHelper() override;

  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;

 private:
  // Frames and their controls: task_ctrl_helper.cpp.
  HRESULT WBRichFrameExt_OnFrameCreate(REFCLSID frameClass, IZQData* pData, IYKElement* parent);
  HRESULT OnShareFrameCreate(ShareFrameType type, IZQData* pData, IYKFrame* parent);
  HRESULT CreateTaskCtrl(const Bag& file, IYKElement* parent);
  void AttachToTask(const TaskCtrlRecord& record);
  HRESULT GetDownloadTaskMsgData(IZQData* pMsgData, IUnknown* pObjData, IZQData** ppAnswer);
  HRESULT GetNowDownloadTaskCtrlPtr(IGroupFileTaskCtrl* pCtrl, LPCWSTR remotePath, DWORD dwGroupId);
  HRESULT GetUploadTaskCtrlPtr(IGroupFileTaskCtrl** ppCtrl, LPCWSTR remotePath, DWORD dwGroupId);
  HRESULT OnChatFrameEvent(DWORD dwUin, ChatEvent event, IZQData* pData);
  void ClearGroupTaskCtrl(DWORD dwGroupId);

  // Picture objects and their proxies: task_ctrl_helper_pictures.cpp.
  HRESULT OnOleObjCreate(RichPictureKind kind, DWORD jobId, UINT_PTR, UINT_PTR, IZQData* pData);
  HRESULT OnOleObjDelete(RichPictureKind kind, DWORD jobId);
  HRESULT OnOleObjUpdate(RichPictureKind kind);
  HRESULT OnCmd(RichPictureKind kind, DWORD jobId, PictureAction action, IZQData* pData);

  // Group-share calls: task_ctrl_helper_events.cpp.
  HRESULT OnGroupShareEvent(DWORD dwGroupUin, IZQData* pData);
  HRESULT OnGroupShareEvent_NewTask(DWORD dwGroupUin, DWORD dwTaskId, const Bag& task);
  HRESULT OnGroupShareEvent_NewDownloadTask(DWORD dwGroupUin, DWORD dwTaskId, const Bag& task);
  void MirrorEventToPathCtrl(IGroupFileTaskCtrl& control, DWORD dwGroupUin, DWORD dwTaskId,
                             IZQData* pData, GroupShareEventType type);
  HRESULT WriteAmboTaskCtrlMsg(DWORD dwSenderUin, DWORD dwGroupId, IZQData* pFileData,
                               IZQData* pOpts);
  HRESULT PostFileForwardFeeds(DWORD, DWORD dwGroupUin, IZQData* pFileData, IZQData* pExtra,
                               IZQNetSendSink* pSink);

  TaskCtrlRecords m_records;
  UploadMessageQueue m_uploadMessages;
  ForwardFeeds m_forwardFeeds;

  SinkPtr<CWBChatFrameExt> m_chatFrameSink;
  SinkPtr<CWBRichFrameExt> m_richFrameSink;
  SinkPtr<CGroupShareExt> m_groupShareSink;
  SinkPtr<CGroupFileTaskCtrlExt> m_taskCtrlSink;
  SinkPtr<CZQRichPicFileEventNotifyExt> m_richPictureSink;
  SinkPtr<CShareFrameExt> m_shareFrameSink;
};
