// How the control shows each state of its file's transfer.
#include "frame/hostsdk/log.h"
#include "groupfile/controls/file/group_file_task_ctrl.h"
#include "groupfile/controls/shared/task_states.h"
#include "host/dialogs.h"

namespace {

// A download's "errorCode".
constexpr int kErrorFileDeleted = 7;
// Shown like a deleted file, as an end and not as a failure: no link to try again and no warning
// badge.
constexpr int kErrorCancelled = -1000;
// Shown as a failure, but without the link to download again.
constexpr int kErrorNoSuchFile = -103;

// Shown until the first measurement.
constexpr DWORD kFirstSpeed = 100'000;

// The text keys for one direction of transfer; SpeedText chooses between them by size.
struct SpeedTexts {
  LPCWSTR kbKey;
  LPCWSTR mbKey;
};

constexpr SpeedTexts kUploadSpeed = {L"GroupFileShareSpeedText_KB", L"GroupFileShareSpeedText_MB"};
constexpr SpeedTexts kDownloadSpeed = {L"GroupFileShareDownSpeedText_KB",
                                       L"GroupFileShareDownSpeedText_MB"};

// Counts in steps of 1000, not 1024: 100,000 bytes per second become 100 in the KB text, and
// 2,500,000 become 2.5 in the MB text. Exactly 1,000,000 is still shown as 1000 KB, because the
// comparison is strict.
CZQStringW SpeedText(const SpeedTexts& texts, DWORD bytesPerSecond) {
  constexpr double kStep = 1000;
  const double kb = bytesPerSecond / kStep;
  return kb > kStep ? CZQStringW::FormatLoaded(LoadText(texts.mbKey), kb / kStep)
                    : CZQStringW::FormatLoaded(LoadText(texts.kbKey), kb);
}

CZQStringW CheckingText(int percent) {
  return CZQStringW::Format(L"%s:%d%%", LoadText(L"NewShare_detai11"), percent);
}

// An unknown size gives 0 and avoids the division. The completed part is capped at the size, so
// the result stays between 0 and 100, and it is cut, not rounded: 2 of 3 bytes give 66.
int PercentDone(const Bag& event, uint64_t size) {
  if (size == 0) return 0;
  const uint64_t done = std::min(event.GetUInt64("completeSize"), size);
  return static_cast<int>(static_cast<double>(done) / static_cast<double>(size) * 100);
}

// Null for a verdict that needs no notice.
LPCWSTR SecurityNoticeKey(int securityAttri) {
  constexpr auto kPlatformCheck = static_cast<SecurityType>(3);
  const auto type = static_cast<SecurityType>(securityAttri);
  if (type == SecurityType::DangerousFile || type == SecurityType::ContentCheck) {
    return L"NewShare_IM_Center_Check_Danger";
  }
  if (type == kPlatformCheck || type == SecurityType::TransferCheck) {
    return L"NewShare_Safe_Platform_Check_Failed";
  }
  return type == SecurityType::SensitiveWords ? L"NewShare_IM_Center_Check_Sensitive_Words"
                                              : nullptr;
}

}  // namespace

// The first look.
void CGroupFileTaskCtrl::RefreshStateLook() {
  if (m_nTaskState == TaskState::Hashing) return ShowUploadWaitingLook();
  if (m_nTaskState == TaskState::UploadComplete) return ShowUploadedLook();
  if (m_nTaskState == TaskState::DownloadComplete) return ShowDownloadedLook();
  if (m_nTaskState == TaskState::Forwarded) {
    m_bForwarded = true;
    return ShowForwardedLook();
  }
  // Skipped for a message, whose state comes from a stored record and not from a running upload.
  if (!m_pMsgData && ShowUnfinishedUploadLook()) return;

  // Inside a combined message even the user's own file is treated as a download.
  if (m_bSelfSent && !m_bIsInCombineMsg) {
    if (m_bLocalFileExist) m_nTaskState = TaskState::UploadComplete;
    ShowUploadedLook();
  } else {
    // A copy on the disk outweighs an older stored state. If a failed download stayed in the
    // field, the second link would download again when it should open the folder.
    if (m_bLocalFileExist) m_nTaskState = TaskState::DownloadComplete;
    ShowDownloadedLook();
  }
}

// False for a state that is not one of an unfinished upload.
bool CGroupFileTaskCtrl::ShowUnfinishedUploadLook() {
  if (IsUploadFailedState(m_nTaskState)) {
    LayoutFileNameText();
    // There is no event yet, so an empty bag is passed and the text has to come from the state.
    // The name is laid out above because ShowUploadFailed does not do it.
    ShowUploadFailed(Bag::Create());
  } else if (m_nTaskState == TaskState::Removed) {
    ShowUploadCancelledLook();
  } else if (m_nTaskState == TaskState::Paused || IsUploadRunningState(m_nTaskState)) {
    ShowUploadWaitingLook();
  } else {
    return false;
  }
  return true;
}

HRESULT CGroupFileTaskCtrl::OnStateChange(const Bag& event) {
  if (!event) return E_FAIL;
  // Thumbnails are downloaded through the same events. Their state must not replace the file's
  // own, so the switch then runs on the old state, and the download handlers test for a thumbnail
  // again.
  if (!IsThumbnailEvent(event)) {
    m_nTaskState = event.GetEnum<TaskState>("taskState");
    LogError(kLogTag, L"StateChange:%d", m_nTaskState);
  }
  switch (m_nTaskState) {
    case TaskState::Paused:
      return OnTaskPause(event);
    case TaskState::Removed:
      return ShowEndedLook();
    case TaskState::Hashing:
      return ShowUploadPercent(event);
    case TaskState::PreparationFailed:
      return ShowNoticeLook(event, L"NewShare_Error038");
    case TaskState::Uploading:
      return ShowUploadProgress(event);
    case TaskState::Downloading:
      return ShowDownloadProgress(event);
    case TaskState::DownloadComplete:
      return ShowDownloadSucceeded(event);
    default:
      // The failures are whole groups of states, so they are tested by function and not listed as
      // cases.
      if (IsUploadFailedState(m_nTaskState)) return ShowUploadFailed(event);
      if (IsDownloadFailedState(m_nTaskState)) return RefreshCtrlUI_STATE_CHANGE_DLFail(event);
      LogInfo(kLogTag, L"UploadStateChange:%d not handled", m_nTaskState);
      return E_FAIL;
  }
}

HRESULT CGroupFileTaskCtrl::OnSecurityStateChange(const Bag& event) {
  if (!event || !m_card.m_spStateText) return E_FAIL;
  const LPCWSTR textKey = SecurityNoticeKey(event.GetInt("securityAttri"));
  // A verdict without a notice is a success and leaves the look as it is.
  return textKey ? ShowNoticeLook(event, textKey) : S_OK;
}

HRESULT CGroupFileTaskCtrl::OnStartProgress(const Bag& event) {
  // A thumbnail's transfer must not put a progress bar on the card.
  if (IsThumbnailEvent(event)) return S_FALSE;
  m_card.ShowStateText(SpeedText(m_bUploadCtrl ? kUploadSpeed : kDownloadSpeed, kFirstSpeed));
  m_card.StartBar();
  m_card.ShowBadge(Badge::None);
  // Also sets the flag by which IsDownloading accepts a queued download, so the first click can
  // already pause it.
  ShowPauseCancelLinks();
  HideActionLinks();
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::OnTaskPause(const Bag& event) {
  if (!event) return E_FAIL;
  // A repeated pause leaves the look as it is.
  if (m_nTaskState == TaskState::Paused) return S_OK;
  m_nTaskState = event.GetEnum<TaskState>("taskState");
  if (m_nTaskState != TaskState::Paused) return E_FAIL;
  m_card.ShowStateText(m_bUploadCtrl ? LoadText(L"GroupFileShare_Tip_UploadPaused")
                                     : LoadText(L"GroupFileShare_Tip_DownloadPaused"));
  ShowContinueLink();
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::OnTaskResume(const Bag& event) {
  if (!event) return E_FAIL;
  m_nTaskState = event.GetEnum<TaskState>("taskState");
  m_card.ShowBadge(Badge::None);
  // A resumed download may be queued again before it reports Downloading. The flag set here makes
  // the links pause or cancel it in the meantime.
  ShowPauseCancelLinks();
  return S_OK;
}

// Only of an upload: its state change has drawn a finished download.
HRESULT CGroupFileTaskCtrl::OnTaskComplete(const Bag& event) {
  if (!event) return E_FAIL;
  const auto state = event.GetEnum<TaskState>("taskState");
  if (state == TaskState::DownloadComplete) return S_OK;

  // Comes first because it sets the file id for the log and the key under which SaveRecord stores
  // the file.
  SetUploadedPath(event.GetString("remotePath"));
  TakeUploadFolder(event);
  LogInfo(kLogTag, L"upload group file complete, groupuin[%u], fid[%s], folder[%s], name[%s]",
          m_dwGroupId, m_strFileId, m_strFolder, m_strFileName);

  m_nTaskState = state;
  if (state == TaskState::UploadComplete) {
    // The upload is over. From now on a started transfer shows the download texts, and
    // ShowEndedLook no longer takes a cancelled one for an upload.
    m_bUploadCtrl = false;
    m_bMsgPackReady = false;
    LogError(L"Homework", L"UlComplete, RaiseYkEvent!");
    RaiseEvent(YKEventId::UploadComplete, event);
    m_card.ShowStateText(LoadText(L"GroupFileShare_UploadSucess"));
  }
  // Read before the links are chosen, because in the viewer IsFileAvailable checks whether the
  // copy is still valid.
  m_n64LocalFileTime = ReadLocalFileTime();
  m_card.ShowBadge(Badge::Success);
  ShowFileLinks();
  ShowActionLinks();
  SaveRecord();
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::ShowNoticeLook(const Bag& event, LPCWSTR textKey) {
  const CZQStringW notice = LoadText(textKey);
  // The notice goes into the event as well, so that whoever holds the same bag can read what was
  // shown.
  event.Set("strNoticeText", notice);
  m_card.ShowStateText(notice);
  m_card.ShowBadge(Badge::Warning);
  UpdateFileAreaCursor();
  m_card.ResetBar();
  SetShown(m_card.m_spSecondLink, false);
  HideActionLinks();
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::ShowUploadPercent(const Bag& event) {
  // Measured against the size the control already knows, while a download takes the total from its
  // event.
  const int percent = PercentDone(event, m_u64FileSize);
  m_card.ShowStateText(CheckingText(percent));
  m_card.MoveBar(percent);
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::ShowUploadProgress(const Bag& event) {
  m_card.ShowStateText(SpeedText(kUploadSpeed, event.GetDWord("speed")));
  m_card.MoveBar(PercentDone(event, m_u64FileSize));
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::ShowUploadFailed(const Bag& event) {
  m_card.ShowStateText(GetUploadFailureText(m_nTaskState, event));
  m_card.ShowBadge(Badge::Warning);
  // A refusal hides the bar, while other failures leave it standing and marked as failed.
  if (m_nTaskState == TaskState::RefusedAdminOnly) {
    SetShown(m_card.m_spProgress, false);
  } else {
    m_card.MarkBarFailed();
  }
  // No link is left, because a failed upload cannot be started again from here;
  // OnSecondButtonClick ignores such states too.
  SetShown(m_card.m_spSecondLink, false);
  SetShown(m_card.m_spMainLink, false);
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::ShowDownloadProgress(const Bag& event) {
  if (IsThumbnailEvent(event)) return S_FALSE;
  const uint64_t size = event.GetUInt64("fileSize");
  // Without a total there is no percentage, so the look stays as it was.
  if (size == 0) return E_FAIL;
  m_card.ShowStateText(SpeedText(kDownloadSpeed, event.GetDWord("speed")));
  m_card.MoveBar(PercentDone(event, size));
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::ShowDownloadSucceeded(const Bag& event) {
  const CZQStringW localPath = event.GetString("localPath");
  if (IsThumbnailEvent(event)) {
    // A finished thumbnail only becomes the icon. Returning before the fields are touched keeps
    // its path from replacing the file's local path.
    if (m_card.m_spIcon && !localPath.IsEmpty()) m_card.m_spIcon->SetImagePath(localPath);
    return S_OK;
  }
  // Raised before the fields change: a listener that runs at once finds the new path in the event,
  // not yet in the control.
  RaiseEvent(YKEventId::DownloadComplete, event);
  m_strFileLocalPath = localPath;
  m_bLocalFileExist = LocalFileExists();
  // Before the links are chosen, or the new copy would count as a changed one.
  m_n64LocalFileTime = ReadLocalFileTime();
  ShowSettledLook(L"GroupFileShareDown_DownloadSucess");
  // Comes after the path is set, so that the record points to the new copy.
  SaveRecord(true);
  return S_OK;
}

HRESULT CGroupFileTaskCtrl::RefreshCtrlUI_STATE_CHANGE_DLFail(const Bag& event) {
  if (IsThumbnailEvent(event)) return S_FALSE;
  ShowActionLinks();
  // Has to follow ShowActionLinks, which would show the button and allow the context menu again.
  SetShown(m_card.m_spMoreButton, false);
  m_bLinksShown = false;
  SetShown(m_card.m_spMainLink, false);

  const int error = event.GetInt("errorCode");
  // Only a deletion or a cancellation is remembered below, so other errors are drawn each time. An
  // error of 0 never counts as a repeat.
  if (error != 0 && error == m_dwLastDownloadError) return S_OK;
  // Clears the local copy before the looks below, so that ShowFileLinks offers a download and not
  // "open".
  ForgetLocalCopy();
  LogInfo(L"CGroupFileDownloadTaskCtrl",
          L"RefreshCtrlUI_STATE_CHANGE_DLFail errorCode = [%lu] bsClientWording = [%s]", error,
          event.GetString("client_wording"));
  if (error == kErrorFileDeleted || error == kErrorCancelled) {
    // Stored before the call, because ShowDownloadGoneLook reads it to decide about the message
    // box.
    m_dwLastDownloadError = error;
    ShowDownloadGoneLook(event);
  } else {
    ShowDownloadFailedLook(event);
  }
  return S_OK;
}

void CGroupFileTaskCtrl::ShowDownloadGoneLook(const Bag& event) {
  SetShown(m_card.m_spSecondLink, false);
  m_card.ShowStateText(GetWordingOr(event, L"GroupFileShareDown_DownloadHasCanceled"));
  m_card.ShowBadge(Badge::None);
  m_card.ResetBar();
  // A cancellation was the user's own doing and needs no box.
  if (m_dwLastDownloadError != kErrorFileDeleted) return;
  Util::Misc::MessageBoxExW(this, LoadText(L"SharedFileDeleted"), LoadText(L"GroupUpdateTitle"),
                            MB_ICONINFORMATION, nullptr);
}

void CGroupFileTaskCtrl::ShowDownloadFailedLook(const Bag& event) {
  // A file that does not exist gets no link to try again.
  if (event.GetInt("errorCode") != kErrorNoSuchFile) {
    ShowLink(m_card.m_spSecondLink, L"GroupFileShareDown_ReDownload");
  }
  m_card.ShowBadge(Badge::Warning);
  m_card.ShowStateText(GetDownloadFailureText(event));
  m_card.MarkBarFailed();
  // In these two places the ordinary links replace the one set above, so this has to come last.
  if (m_bIsInCombineMsg || IsInViewerFrame()) {
    ShowFileLinks();
    HideActionLinks();
  }
}

// The user has cancelled the transfer.
HRESULT CGroupFileTaskCtrl::ShowEndedLook() {
  // Comes first, so that the looks below find no local copy. ShowDownloadedLook then shows an
  // empty state text with the links to download and save as.
  ForgetLocalCopy();
  if (m_bUploadCtrl) {
    ShowUploadCancelledLook();
  } else if (!m_bSelfSent || m_bIsInCombineMsg) {
    ShowDownloadedLook();
  } else if (m_bForwarded) {
    ShowForwardedLook();
  } else {
    ShowUploadedLook();
  }
  return S_OK;
}

// No transfer is under way. Without a key there is no success to show either.
void CGroupFileTaskCtrl::ShowSettledLook(LPCWSTR successKey) {
  UpdateFileAreaCursor();
  LayoutFileNameText();
  // Clears m_bTransferLinksShown too, so that a click no longer pauses or cancels.
  ShowFileLinks();
  if (successKey) m_card.ShowBadge(Badge::Success);
  // The empty text removes what an earlier look left there.
  m_card.ShowStateText(successKey ? LoadText(successKey) : CZQStringW());
  ShowActionLinks();
}

void CGroupFileTaskCtrl::ShowDownloadedLook() {
  // A file that was received but not downloaded is no success yet, so it gets no key.
  ShowSettledLook(m_bLocalFileExist ? L"GroupFileShareDown_DownloadSucess" : nullptr);
}

// Shows success whether or not the local file is still there, since the upload does not depend on
// it.
void CGroupFileTaskCtrl::ShowUploadedLook() { ShowSettledLook(L"GroupFileShare_UploadSucess"); }

void CGroupFileTaskCtrl::ShowForwardedLook() { ShowSettledLook(L"GroupFileShare_ForwardSucess"); }

void CGroupFileTaskCtrl::ShowUploadCancelledLook() {
  m_card.ResetBar();
  SetShown(m_card.m_spMainLink, false);
  SetShown(m_card.m_spSecondLink, false);
  LayoutFileNameText();
  // Also clears m_bLinksShown, so a cancelled upload keeps neither a link nor a context menu.
  HideActionLinks();
  m_card.ShowStateText(LoadText(L"GroupFileShare_CancelUploaded"));
}

void CGroupFileTaskCtrl::ShowUploadWaitingLook() {
  // Marks the control as an upload until OnTaskComplete sees it finished; the pause texts and
  // ShowEndedLook depend on it.
  m_bUploadCtrl = true;
  m_card.ShowBadge(Badge::None);
  UpdateFileAreaCursor();
  LayoutFileNameText();
  // Starts at 0 percent, since no progress event has come yet.
  m_card.ShowStateText(CheckingText(0));
  m_card.StartBar();
  ShowLink(m_card.m_spSecondLink, L"GroupFileShare_UploadCancel");
  HideActionLinks();
}
