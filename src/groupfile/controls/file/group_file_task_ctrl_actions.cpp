// What the control's links and menu entries do.
#include "groupfile/controls/file/group_file_task_ctrl.h"
#include "groupfile/controls/shared/task_states.h"
#include "host/file_system.h"
#include "host/previewer.h"

namespace {

// The path's first segment, whatever it holds.
CZQStringW BusinessIdOf(const CZQStringW& remotePath) {
  // Drops the first character and cuts at the next slash: "/102//f1" gives "102", and "/102" gives
  // "102" as well, since a failed find takes the rest. The offset is 0 for an empty path because
  // substr throws when it starts past the end.
  const std::wstring_view afterSlash = remotePath.View().substr(remotePath.IsEmpty() ? 0 : 1);
  return afterSlash.substr(0, afterSlash.find(L'/'));
}

}  // namespace

// A download that was resumed asks for its address again, with Pause and Cancel already shown.
bool CGroupFileTaskCtrl::IsDownloading() const {
  // Relies on the order of the enum. The links flag is needed because a state read from a stored
  // record may also lie in this range, with no transfer running.
  const bool bWaiting = m_nTaskState >= TaskState::DownloadQueued &&
                        !Util::GroupShare::IsTaskEnded(m_nTaskState) && m_bTransferLinksShown;
  return m_nTaskState == TaskState::Downloading || bWaiting;
}

// Goes by the state, not by the link's text, so the branches must match what ShowFileLinks,
// ShowContinueLink and ShowPauseCancelLinks write on it.
void CGroupFileTaskCtrl::OnMainButtonClick() {
  if (m_nTaskState == TaskState::Paused) {
    ControlTask(FileReport::kResume, Util::GroupShare::ResumeTask);
  } else if (IsUploadRunningState(m_nTaskState)) {
    ControlTask(FileReport::kPauseUpload, Util::GroupShare::PauseTask);
  } else if (IsDownloading()) {
    ControlTask(FileReport::kPauseDownload, Util::GroupShare::PauseTask);
  } else if (IsFileAvailable()) {
    OpenFile();
  } else {
    ReportDownload(*this);
    Download(SavePlace::Default);
  }
}

void CGroupFileTaskCtrl::OnSecondButtonClick() {
  // Without this return, a failed upload could fall through to opening the folder or starting a
  // download.
  if (m_nTaskState == TaskState::UploadRequestFailed || m_nTaskState == TaskState::UploadFailed) {
    return;
  }
  // After a failed download the link means "download again" and uses the default place, even if a
  // file is available. Otherwise it is "save as" and uses the chosen place.
  const bool bRetry = IsDownloadFailedState(m_nTaskState);
  if (m_nTaskState == TaskState::Paused || IsUploadRunningState(m_nTaskState)) {
    ControlTask(FileReport::kCancelUpload, Util::GroupShare::CancelTask);
  } else if (IsDownloading()) {
    ControlTask(FileReport::kCancelDownload, Util::GroupShare::CancelTask);
  } else if (!bRetry && IsFileAvailable()) {
    OpenFolder();
  } else {
    ReportAction(FileReport::kSecondLinkDownload);
    Download(bRetry ? SavePlace::Default : SavePlace::Chosen);
  }
}

void CGroupFileTaskCtrl::ControlTask(DWORD report, void (*order)(DWORD, DWORD)) const {
  ReportAction(report);
  order(m_dwGroupId, m_dwTaskId);
}

// Makes the announcement for its callers, but leaves the reporting to them, since each reports a
// different action.
void CGroupFileTaskCtrl::Download(SavePlace place) {
  AnnounceDownload();
  m_actions.Download(place);
}

void CGroupFileTaskCtrl::OnOpenLinkClick() {
  if (m_bFileAreaClickable) OpenFile();
}

void CGroupFileTaskCtrl::OpenFile() {
  // The document viewer has the first chance. When it takes the file, neither the report nor the
  // check below runs.
  if (TryOpenInDocViewer()) return;
  ReportOpen(*this);
  // Asked again, since m_bLocalFileExist may date from the control's creation and the user can
  // have deleted the file since.
  if (LocalFileExists()) {
    m_actions.OpenLocalFile();
  } else {
    ShowFileNotExistDialog();
  }
}

void CGroupFileTaskCtrl::OpenFolder() {
  ReportOpenFolder(*this);
  // Checks the folder, not the file, so a missing file in an existing folder does not bring up the
  // notice.
  if (FS::IsDirectoryExist(Util::FS::GetParentFolder(m_strFileLocalPath))) {
    Util::Misc::QuicExec(PureLocalPath(), TRUE);
  } else {
    ShowFileNotice(this, L"GroupFileShareDown_DirIsNotExist");
  }
}

void CGroupFileTaskCtrl::ShowFileNotExistDialog() {
  CComPtr<IYKFrame> owner = GetFrameContainerOf(this);
  if (!owner) owner = GetChatViewFrame();
  if (m_actions.ShowFileMissingBox(owner)) Download(SavePlace::Default);
}

void CGroupFileTaskCtrl::SaveFileAs() {
  ReportAction(FileReport::kSaveAs);
  Download(SavePlace::Chosen);
}

void CGroupFileTaskCtrl::ForwardFile() { GroupFileActions::Forward(FillFileInfo()); }

void CGroupFileTaskCtrl::SendToPhone() { GroupFileActions::SendToDevice(FillFileInfo()); }

void CGroupFileTaskCtrl::CopyFileToClipboard() { m_actions.CopyToClipboard(); }

void CGroupFileTaskCtrl::AddToMyCollection() { m_actions.AddToCollection(); }

void CGroupFileTaskCtrl::SaveToCirrum() {
  // A refusal is treated as a missing local file, so the user is offered the download.
  if (!m_actions.SaveToCirrum()) ShowFileNotExistDialog();
}

// The manager takes 32 bits, and a huge file must not pass for a small one.
bool CGroupFileTaskCtrl::IsPreviewAllowed() const {
  const auto manager = GetHostService<IGroupFilePreviewerMgr>();
  // A file of 5 GiB is passed as 4,294,967,295; a bare cast would leave 1 GiB.
  const auto size = static_cast<DWORD>(std::min<uint64_t>(m_u64FileSize, MAXDWORD));
  return manager && manager->LoadPreviewConfig(m_strFileName, size);
}

void CGroupFileTaskCtrl::PreviewFile() {
  ReportAction(FileReport::kPreview);
  const auto manager = GetHostService<IGroupFilePreviewerMgr>();
  // The click is reported even when the preview is then refused.
  if (!manager || !IsPreviewAllowed()) return;
  manager->OpenPreview(0, Bag::Create()
                              .Set("strRemotePath", m_strFileRemotePath)
                              .Set("dwGroupId", m_dwGroupId)
                              .Set("strFileName", m_strFileName)
                              .Set("strBusinessId", BusinessIdOf(m_strFileRemotePath))
                              .Set("strSource", L"objmsg"));
}

void CGroupFileTaskCtrl::OnDownloadFromLinkClick() { ShowGroupFiles(); }

void CGroupFileTaskCtrl::RevokeFile() { m_revoke.RevokeFile(); }
