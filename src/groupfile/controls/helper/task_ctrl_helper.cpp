#include "groupfile/controls/helper/task_ctrl_helper.h"

#include "atl/module.h"
#include "frame/hostsdk/log.h"
#include "groupfile/controls/file_display.h"
#include "host/file_system.h"
#include "host/plugin_classes.h"

namespace {

// It has its message, and is not placed yet.
CComPtr<IGroupFileTaskCtrl> NewMessageCtrl(const Bag& message, IUnknown* pObjData) {
  const bool othersPicture =
      PictureSuffixOf(message) && message.GetDWord("dwSenderUin") != Util::Contact::GetSelfUin();
  const auto control = ATL::CAtlDllModule::Create<IGroupFileTaskCtrl>(
      othersPicture ? CLSID_CGroupPictureDownloadTaskCtrl : CLSID_CGroupFileTaskCtrl);
  if (control) control->SetMsgData(message, pObjData);
  return control;
}

HRESULT CreateDownloadCtrl(const Bag& frame, IYKElement* parent) {
  const Bag message = frame.GetInterface<IZQData>("pMsgData").Get();
  const auto control = NewMessageCtrl(message, frame.GetInterface<IUnknown>("pObjData"));
  if (!control) return E_FAIL;
  control->SetName(L"GroupFileDownloadTaskCtrl");
  control->Create(parent, message);
  return S_OK;
}

}  // namespace

CTaskCtrlHelper::CTaskCtrlHelper() {
  using Self = CTaskCtrlHelper;
  m_richFrameSink.Bind<&IWBRichFrameExt::OnFrameCreate>(this, &Self::WBRichFrameExt_OnFrameCreate);
  m_shareFrameSink.Bind<&IShareFrameExt::OnFrameCreate>(this, &Self::OnShareFrameCreate);
  m_chatFrameSink.Bind<&IWBChatFrameExt::OnEvent>(this, &Self::OnChatFrameEvent);

  m_groupShareSink.Bind<&IGroupShareExt::OnGroupShareEvent>(this, &Self::OnGroupShareEvent);
  m_groupShareSink.Bind<&IGroupShareExt::WriteAmboTaskCtrlMsg>(this, &Self::WriteAmboTaskCtrlMsg);
  m_groupShareSink.Bind<&IGroupShareExt::PostFileForwardFeeds>(this, &Self::PostFileForwardFeeds);
  m_groupShareSink.Bind<&IGroupShareExt::ClearGroupTaskCtrl>(this, &Self::ClearGroupTaskCtrl);

  using CtrlExt = IGroupFileTaskCtrlExt;
  m_taskCtrlSink.Bind<&CtrlExt::GetDownloadTaskMsgData>(this, &Self::GetDownloadTaskMsgData);
  m_taskCtrlSink.Bind<&CtrlExt::GetNowDownloadTaskCtrlPtr>(this, &Self::GetNowDownloadTaskCtrlPtr);
  m_taskCtrlSink.Bind<&CtrlExt::GetUploadTaskCtrlPtr>(this, &Self::GetUploadTaskCtrlPtr);

  using PictureExt = IZQRichPicFileEventNotifyExt;
  m_richPictureSink.Bind<&PictureExt::OnOleObjCreate>(this, &Self::OnOleObjCreate);
  m_richPictureSink.Bind<&PictureExt::OnOleObjDelete>(this, &Self::OnOleObjDelete);
  m_richPictureSink.Bind<&PictureExt::OnOleObjUpdate>(this, &Self::OnOleObjUpdate);
  m_richPictureSink.Bind<&PictureExt::OnCmd>(this, &Self::OnCmd);
}

// The host, not the sink's owner, has put the sink there.
CTaskCtrlHelper::~CTaskCtrlHelper() {
  UnregisterSinkFromHost(IID_IGroupShareExt, m_groupShareSink.Get());
}

STDMETHODIMP CTaskCtrlHelper::GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) {
  if (point == IID_IWBChatFrameExt) return m_chatFrameSink.HandOut(sink);
  if (point == IID_IWBRichFrameExt) return m_richFrameSink.HandOut(sink);
  if (point == IID_IGroupFileTaskCtrlExt) return m_taskCtrlSink.HandOut(sink);
  if (point == IID_IGroupShareExt) return m_groupShareSink.HandOut(sink);
  if (point == IID_IShareFrameExt) return m_shareFrameSink.HandOut(sink);
  if (point == IID_IZQRichPicFileEventNotifyExt) return m_richPictureSink.HandOut(sink);
  return E_FAIL;
}

HRESULT CTaskCtrlHelper::WBRichFrameExt_OnFrameCreate(REFCLSID frameClass, IZQData* pData,
                                                      IYKElement* parent) {
  if (frameClass != kGroupFileFrameClass) return S_OK;
  LogError(L"GroupShare", L"CTaskCtrlHelper::WBRichFrameExt_OnFrameCreate");
  const Bag frame = pData;
  const Bag info = frame.GetBag("pInfoData");
  if (!info || !parent) return E_FAIL;
  frame.Set("bWithSameAsContainer", true).Set("bBubbleBkgForbid", true);

  const Bag file = info.GetBag("pFileData");
  if (!file) return E_FAIL;
  for (const LPCSTR key : {"nSource", "iFrameContainer", "dwTime", "dwRandom", "DataMsg"}) {
    Util::Data::CopyZQDataField(frame, file, key, key);
  }
  return CreateTaskCtrl(file, parent);
}

HRESULT CTaskCtrlHelper::OnShareFrameCreate(ShareFrameType type, IZQData* pData, IYKFrame* parent) {
  const Bag frame = pData;
  if (!frame || !parent) return E_FAIL;
  if (type == ShareFrameType::DownloadMessage) return CreateDownloadCtrl(frame, parent);
  if (type != ShareFrameType::GroupFile) return S_OK;

  const Bag info = frame.GetBag("pInfoData");
  if (!info) return E_FAIL;
  frame.Set("bWithSameAsContainer", true);
  return CreateTaskCtrl(info.GetBag("pFileData"), parent);
}

HRESULT CTaskCtrlHelper::CreateTaskCtrl(const Bag& file, IYKElement* parent) {
  if (!file) return E_FAIL;
  const auto control = ATL::CAtlDllModule::Create<IGroupFileTaskCtrl>(CLSID_CGroupFileTaskCtrl);
  if (!control || FAILED(control->Create(parent, file))) return E_FAIL;
  AttachToTask({.dwGroupId = file.GetDWord("dwGroupId"),
                .dwTaskId = file.GetDWord("taskId"),
                .control = control});
  return S_OK;
}

void CTaskCtrlHelper::AttachToTask(const TaskCtrlRecord& record) {
  m_records.AddTask(record);
  record.control->UpdateTaskId(record.dwGroupId, record.dwTaskId);
}

HRESULT CTaskCtrlHelper::GetDownloadTaskMsgData(IZQData* pMsgData, IUnknown* pObjData,
                                                IZQData** ppAnswer) {
  const CComPtr<IYKFrame> control = NewMessageCtrl(pMsgData, pObjData);
  const Bag answer = control || pMsgData ? Bag::Create() : Bag();
  return answer.SetInterface("pObjCtrl", control).Set("pAck", pMsgData).HandOut(ppAnswer);
}

HRESULT CTaskCtrlHelper::GetNowDownloadTaskCtrlPtr(IGroupFileTaskCtrl* pCtrl, LPCWSTR remotePath,
                                                   DWORD dwGroupId) {
  if (!pCtrl) return E_FAIL;
  m_records.SetPathCtrl(remotePath, dwGroupId, pCtrl);
  return S_OK;
}

HRESULT CTaskCtrlHelper::GetUploadTaskCtrlPtr(IGroupFileTaskCtrl** ppCtrl, LPCWSTR remotePath,
                                              DWORD dwGroupId) {
  const auto control = m_records.FindTaskCtrlShowing(dwGroupId, remotePath);
  return control ? control.CopyTo(ppCtrl) : S_OK;
}

HRESULT CTaskCtrlHelper::OnChatFrameEvent(DWORD dwUin, ChatEvent event, IZQData* pData) {
  // The sink has left the chat's type under both of its keys.
  if (dwUin == 0 || Bag(pData).GetEnum("nChatType", ChatType::None) != ChatType::Group) {
    return E_FAIL;
  }
  if (event == ChatEvent::MessagesCleared) m_records.RemoveChat(dwUin);
  return S_OK;
}

void CTaskCtrlHelper::ClearGroupTaskCtrl(DWORD dwGroupId) {
  for (const auto& proxy : m_records.RemoveGroup(dwGroupId)) proxy->CancelTask(0);
}
