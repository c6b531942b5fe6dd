// The commands and questions of the picture object.
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "groupfile/controls/picture/pic_file_proxy.h"
#include "groupfile/controls/shared/task_states.h"

namespace {

constexpr wchar_t kDownloadOfflineTip[] = L"IDS_DownloadFile_Bluebar_OfflineTips";

}  // namespace

STDMETHODIMP CGroupPicFileCtrlProxy::DoAction(PictureAction action, IZQData* data) {
  const auto hold = KeepAlive();
  return NoThrow([&] {
    switch (action) {
      case PictureAction::AskState:
        return AnswerState(data);
      case PictureAction::AskIdentity:
        return AnswerIdentity(data);
      case PictureAction::DownloadAtOnce:
        return DownloadAtOnce();
      case PictureAction::ResumeUpload:
        return ResumeUpload();
      default:
        RunCommand(action, data);
        return S_OK;
    }
  });
}

// The commands that have nothing to answer.
void CGroupPicFileCtrlProxy::RunCommand(PictureAction action, const Bag& data) {
  switch (action) {
    case PictureAction::Open:
      return OpenFile(data);
    case PictureAction::OpenFolder:
      return OpenFolder(data);
    case PictureAction::Forward:
      return ForwardFile(data);
    case PictureAction::SendToDevice:
      return SendToDevice();
    case PictureAction::SaveToCloud:
      return SaveToCirrum();
    case PictureAction::Download:
      return DownloadFile();
    case PictureAction::Collect:
      return m_actions.AddToCollection();
    case PictureAction::PauseUpload:
      return Pause(FileReport::kPauseUpload);
    case PictureAction::PauseDownload:
      return Pause(FileReport::kPauseDownload);
    case PictureAction::ShowGroupFiles:
      return ShowGroupFiles();
    case PictureAction::Copy:
      m_actions.CopyToClipboard();
      break;
    case PictureAction::Revoke:
      m_revoke.RevokeFile();
      break;
    case PictureAction::AnnounceDownload:
      if (!m_strFileRemotePath.IsEmpty()) AnnounceDownload();
      break;
    default:
      break;
  }
}

HRESULT CGroupPicFileCtrlProxy::AnswerState(const Bag& answer) {
  if (!answer) return S_FALSE;
  answer.Set("nStatus", m_nTaskState)
      .Set("bIsCanBeRevoked", m_revoke.CanRevokeFile())
      .Set("bIsUploadNotComplete", m_bIsUploadNotComplete);
  return S_OK;
}

HRESULT CGroupPicFileCtrlProxy::AnswerIdentity(const Bag& answer) const {
  const bool supportsActions = m_nTaskState == TaskState::UploadComplete
                                   ? m_bMsgPackReady
                                   : !IsUploadRunningState(m_nTaskState);
  answer.Set("dwMsgTime", m_dwTime)
      .Set("dwMsgRand", m_dwRandom)
      .Set("SupportAction", supportsActions);
  return S_OK;
}

void CGroupPicFileCtrlProxy::OpenFile(const Bag& data) {
  ReportOpen(*this);
  if (CheckLocalFile()) {
    m_actions.OpenLocalFile();
  } else {
    ShowFileMissingBox(data);
  }
}

void CGroupPicFileCtrlProxy::OpenFolder(const Bag& data) const {
  ReportOpenFolder(*this);
  const CZQStringW folder = Util::FS::GetParentFolder(m_strFileLocalPath);
  if (LocalFileExists()) {
    Util::File::OpenParentFolder(m_strFileLocalPath, TRUE);
  } else if (!folder.IsEmpty() && FS::IsDirectoryExist(MakeOSRootPath(folder))) {
    Util::File::OpenFolder(folder);
  } else {
    ShowFileNotice(GetBoxOwner(data), L"GroupFileShareDown_DirIsNotExist");
  }
}

void CGroupPicFileCtrlProxy::ForwardFile(const Bag& data) const {
  const Bag description = m_actions.DescribeFile();
  if (data && description) {
    for (const LPCSTR key : {"bsThumbNailPath", "dwPicHeight", "dwPicWidth"}) {
      Util::Data::CopyZQDataField(data, description, key, key);
    }
  }
  GroupFileActions::Forward(description);
}

void CGroupPicFileCtrlProxy::SendToDevice() const {
  GroupFileActions::SendToDevice(Bag::Create()
                                     .Set("bFolder", false)
                                     .Set("nFileType", kGroupFileType)
                                     .Set("dwFileFromUin", DWORD{0})
                                     .Set("u64FileSize", m_u64FileSize)
                                     .Set("dwSourceGroupID", GroupCode())
                                     .Set("bFileIsSend", m_bSelfSent)
                                     .Set("strGroupFilePath", m_strFileRemotePath)
                                     .Set("strFinalFileName", SafeFileName())
                                     .Set("strGroupFileLocalPath", m_strFileLocalPath));
}

void CGroupPicFileCtrlProxy::SaveToCirrum() {
  if (!m_actions.SaveToCirrum()) ShowFileMissingBox({});
}

void CGroupPicFileCtrlProxy::DownloadFile() {
  if (RefuseIfOffline(kDownloadOfflineTip)) return;
  AnnounceDownload();
  if (std::exchange(m_bResumeOnDownload, false)) {
    ReportAction(FileReport::kResumeDownload);
    Util::GroupShare::ResumeTask(m_dwGroupId, m_dwTaskId);
  } else {
    ReportDownload(*this);
    m_actions.Download(SavePlace::Default);
  }
}

HRESULT CGroupPicFileCtrlProxy::DownloadAtOnce() const {
  if (RefuseIfOffline(kDownloadOfflineTip)) return S_FALSE;
  ReportAction(FileReport::kSaveAs);
  m_actions.Download(SavePlace::Chosen);
  return S_OK;
}

HRESULT CGroupPicFileCtrlProxy::ResumeUpload() const {
  if (RefuseIfOffline(L"IDS_UploadFile_Bluebar_OfflineTips")) return S_FALSE;
  ReportAction(FileReport::kResume);
  if (IsUploadFailedState(m_nTaskState) || m_nTaskState == TaskState::Removed) {
    Util::GroupShare::RetryUploadTask(m_dwGroupId, m_dwTaskId);
  } else {
    Util::GroupShare::ResumeTask(m_dwGroupId, m_dwTaskId);
  }
  return S_OK;
}

void CGroupPicFileCtrlProxy::Pause(DWORD reportId) const {
  ReportAction(reportId);
  Util::GroupShare::PauseTask(m_dwGroupId, m_dwTaskId);
}

bool CGroupPicFileCtrlProxy::RefuseIfOffline(LPCWSTR tipKey) const {
  if (IsSelfOnline()) return false;
  WriteGroupFileChatTip(m_dwGroupId, LoadText(tipKey));
  return true;
}

// IsLocalFileValid, with the reason of a refusal logged.
bool CGroupPicFileCtrlProxy::CheckLocalFile() const {
  if (IsLocalFileValid()) return true;
  const CZQStringW path = MakeOSRootPath(m_strFileLocalPath);
  if (LocalFileExists()) {
    LogInfo(kLogTag, L"本地文件【%s】时间存在问题【now:%I64d,last:%I64d】，需要重新下载", path,
            ReadLocalFileTime(), m_n64LocalFileTime);
  } else {
    LogInfo(kLogTag, L"本地文件【%s】不存在，需要重新下载", path);
  }
  return false;
}

void CGroupPicFileCtrlProxy::ShowFileMissingBox(const Bag& data) {
  const auto owner = IsUploadFailedState(m_nTaskState) ? GetChatViewFrame() : GetBoxOwner(data);
  if (m_actions.ShowFileMissingBox(owner)) DownloadFile();
}

// A combined message is shown in a window of its own, which the command names.
CComPtr<IYKFrame> CGroupPicFileCtrlProxy::GetBoxOwner(const Bag& data) const {
  if (!data.GetBool("bIsInCombineMsg")) return GetChatViewFrame();
  auto frame = data.GetInterface<IYKFrame>("FrameFrom");
  const auto richEdit = data.GetInterface<IYKRichEdit>("RichEditFrom");
  if (!frame && richEdit) richEdit->GetFrame(frame.Put());
  return frame ? frame : GetChatViewFrame();
}
