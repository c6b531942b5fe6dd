// The control behind a rich picture object that shows a group file. It draws nothing: it carries
// out the object's commands, follows the file's task and tells the object how that goes.
#pragma once

#include "frame/hostsdk/groupshare/group_share_sinks.h"
#include "groupfile/controls/revoke_flow.h"
#include "groupfile/controls/shared/group_file_actions.h"
#include "groupfile/controls/shared/task_mirror.h"
#include "host/rich_picture.h"

class CGroupPicFileCtrlProxy : public MirroredTaskCtrl<IGroupPicFileTaskCtrl> {
 public:
  COM_MAP(CUSTOM_CONTROL_INTERFACES(IGroupPicFileTaskCtrl), IGroupFileTaskCtrl);

  STDMETHODIMP Create(IYKElement* pParent, IZQData* pParam) override;
  STDMETHODIMP SetMsgData(IZQData*, IUnknown*) override { return S_OK; }
  STDMETHODIMP CancelTask(UINT_PTR) override;
  STDMETHODIMP DoAction(PictureAction action, IZQData* data) override;

 private:
  static constexpr wchar_t kLogTag[] = L"GroupPicFileCtrl";

  // pic_file_proxy.cpp
  void ParseCreateParam(const Bag& param);
  void ParseUploadParam(const Bag& param);
  void ParseSharedFileParam(const Bag& param);
  void AdoptUploadedPath();
  void InitSinks();
  RevokeSubject DescribeForRevoke() const;
  void OnMsgPackReady(DWORD msgTime);
  HRESULT OnRevokeResult(DWORD dwGroupUin, IZQData* pData);

  // pic_file_proxy_actions.cpp
  void RunCommand(PictureAction action, const Bag& data);
  HRESULT AnswerState(const Bag& answer);
  HRESULT AnswerIdentity(const Bag& answer) const;
  void OpenFile(const Bag& data);
  void OpenFolder(const Bag& data) const;
  void ForwardFile(const Bag& data) const;
  void SendToDevice() const;
  void SaveToCirrum();
  void DownloadFile();
  HRESULT DownloadAtOnce() const;
  HRESULT ResumeUpload() const;
  void Pause(DWORD reportId) const;
  bool RefuseIfOffline(LPCWSTR tipKey) const;
  bool CheckLocalFile() const;
  void ShowFileMissingBox(const Bag& data);
  CComPtr<IYKFrame> GetBoxOwner(const Bag& data) const;

  // pic_file_proxy_events.cpp
  TaskMirror Mirror() const override { return {TaskCtrlEventSource::PicFileProxy, m_dwJobId}; }
  HRESULT OnEventChange(const Bag& event, GroupShareEventType type) override;
  void OnStateChange(const Bag& event);
  void RefreshCanceled(const Bag& event);
  void RefreshFailed(const CZQStringW& text, const Bag& event);
  void RefreshProgress(const Bag& event, bool zeroDone);
  void RefreshCompleted(const Bag& event);
  void TakeCompletedUpload(const Bag& event);
  void TakeDownloadedPath(const Bag& event);
  void SaveGroupInfo(bool downloaded) const;
  void SaveFileRecord(bool downloaded);
  void SaveStateRecord() const;

  Bag m_pDataMsg;
  DWORD m_dwJobId = 0;
  bool m_bIsUploadTmpCtrl = false;  // The upload was started in this client.
  bool m_bIsUploadNotComplete = false;
  bool m_bMsgPackReady = true;  // False from an upload's end until its message is confirmed.
  bool m_bResumeOnDownload = false;

  GroupFileActions m_actions{this, *this};
  RevokeFlow m_revoke{this, &CGroupPicFileCtrlProxy::DescribeForRevoke,
                      &CGroupPicFileCtrlProxy::OnMsgPackReady, RevokeFlow::SuccessReport::WithRole};
  SinkPtr<CGroupShareExt> m_groupShareSink;
};
