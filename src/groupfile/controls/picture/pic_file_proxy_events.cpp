// The task's events, as calls to the picture object and as the file's stored record.
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/stored_files.h"
#include "frame/hostsdk/log.h"
#include "groupfile/controls/picture/pic_file_proxy.h"
#include "groupfile/controls/shared/task_states.h"
#include "host/file_system.h"

namespace {

// A picture object knows no pause: it is told that the transfer was cancelled.
constexpr auto kCanceledState = static_cast<TaskState>(2);

}  // namespace

HRESULT CGroupPicFileCtrlProxy::OnEventChange(const Bag& event, GroupShareEventType type) {
  using enum GroupShareEventType;
  LogError(kLogTag, L"UploadEventChange:%d", type);
  switch (type) {
    case TaskComplete:
    case ForwardComplete:
      if (event) RefreshCompleted(event);
      return S_OK;
    case TaskPause:
      RefreshCanceled(event);
      return S_OK;
    case StateChange:
      if (event) OnStateChange(event);
      return S_OK;
    case NewTask:
    case TaskAbort:
    case TaskResume:
    case StartProgress:
    case SecurityStateChange:
      return S_OK;
    default:
      return E_FAIL;
  }
}

void CGroupPicFileCtrlProxy::OnStateChange(const Bag& event) {
  const auto state = event.GetEnum<TaskState>("taskState");
  if (!IsThumbnailEvent(event)) {
    m_nTaskState = state;
    LogError(kLogTag, L"UploadStateChange:%d", state);
  }

  if (state == TaskState::Paused) {
    m_bResumeOnDownload = true;
  } else if (state == kCanceledState || state == TaskState::Removed) {
    m_bResumeOnDownload = false;
    RefreshCanceled(event);
  } else if (state == TaskState::Hashing) {
    RefreshProgress(event, true);
  } else if (state == TaskState::Uploading || state == TaskState::Downloading) {
    RefreshProgress(event, false);
  } else if (IsUploadFailedState(state)) {
    RefreshFailed(GetUploadFailureText(m_nTaskState, event), event);
  } else if (IsDownloadFailedState(state)) {
    RefreshFailed(GetDownloadFailureText(event), event);
  }
}

void CGroupPicFileCtrlProxy::RefreshCanceled(const Bag& event) {
  const bool thumbnail = IsThumbnailEvent(event);
  LogInfo(kLogTag, L"RefreshCtrlUI_STATE_CHANGE_Cancel, filename[%s],是否缩略图[%d]", m_strFileName,
          thumbnail);
  if (thumbnail) {
    return FanOut(L"OnGetGroupFileThumbnail(m_dwGroupId, m_dwJobId, -1, 0, 0)",
                  &IPicFileTransferExt::OnGetGroupFileThumbnail, m_dwGroupId, m_dwJobId,
                  kPictureTransferEnded, nullptr, 0);
  }
  if (!event) return;

  m_nTaskState = event.GetEnum<TaskState>("taskState");
  SaveStateRecord();
  if (m_nTaskState != TaskState::Removed) m_nTaskState = kCanceledState;
  FanOut(L"OnComplete(m_dwGroupId, m_dwJobId, -1, pCompleteData)", &IPicFileTransferExt::OnComplete,
         m_dwGroupId, m_dwJobId, kPictureTransferEnded, Bag::Create().Set("status", m_nTaskState));
}

void CGroupPicFileCtrlProxy::RefreshFailed(const CZQStringW& text, const Bag& event) {
  const int errorCode = event.GetInt("errorCode");
  const int code = errorCode != 0 ? errorCode : kPictureTransferEnded;
  const bool thumbnail = IsThumbnailEvent(event);
  LogInfo(kLogTag,
          L"RefreshCtrlUI_STATE_CHANGE_Failed, 是否缩略图[%d], filename[%s], errcode[%d], "
          L"errmsg[%s], state[%d]",
          thumbnail, m_strFileName, code, text, m_nTaskState);
  if (thumbnail) {
    return FanOut(L"OnGetGroupFileThumbnail(m_dwGroupId, m_dwJobId, nErrorCode, 0, 0)",
                  &IPicFileTransferExt::OnGetGroupFileThumbnail, m_dwGroupId, m_dwJobId, code,
                  nullptr, 0);
  }

  if (!text.IsEmpty()) WriteGroupFileChatTip(m_dwGroupId, text);
  SaveStateRecord();
  FanOut(L"OnComplete(m_dwGroupId, m_dwJobId, nErrorCode, pCompleteData)",
         &IPicFileTransferExt::OnComplete, m_dwGroupId, m_dwJobId, code,
         Bag::Create().Set("status", m_nTaskState));
}

// While a file is hashed its bytes count up too, but none of them has been sent.
void CGroupPicFileCtrlProxy::RefreshProgress(const Bag& event, bool zeroDone) {
  if (IsThumbnailEvent(event)) return;
  m_u64FileSize = event.GetUInt64("fileSize", m_u64FileSize);
  const uint64_t done = zeroDone ? 0 : event.GetUInt64("completeSize");
  const auto trace = CZQStringW::Format(
      L"OnProgress(m_dwGroupId, m_dwJobId, (DWORD)m_ddwFileTotalSize, (DWORD)%s, 0, dwSpeed)",
      zeroDone ? L"0" : L"ddwCompleteSize");
  FanOut(trace, &IPicFileTransferExt::OnProgress, m_dwGroupId, m_dwJobId,
         static_cast<DWORD>(m_u64FileSize), static_cast<DWORD>(done), 0, event.GetDWord("speed"));
}

void CGroupPicFileCtrlProxy::RefreshCompleted(const Bag& event) {
  if (IsThumbnailEvent(event)) {
    return FanOut(L"OnGetGroupFileThumbnail(m_dwGroupId, m_dwJobId, 0, bsLocalPath, 0)",
                  &IPicFileTransferExt::OnGetGroupFileThumbnail, m_dwGroupId, m_dwJobId, 0,
                  event.GetString("localPath"), 0);
  }

  m_nTaskState = event.GetEnum<TaskState>("taskState");
  const bool uploaded =
      m_nTaskState == TaskState::UploadComplete || m_nTaskState == TaskState::Forwarded;
  if (uploaded) {
    TakeCompletedUpload(event);
  } else {
    TakeDownloadedPath(event);
    SaveGroupInfo(true);
  }
  SaveFileRecord(!uploaded);
  LogInfo(kLogTag,
          L"群图片/视频文件上传or转发or下载成功, isupload or forward[%d], groupuin[%u], fid[%s], "
          L"folder[%s], name[%s], state[%d], lastModifyTime[%llu]",
          uploaded, m_dwGroupId, m_strFileId, m_strFolder, m_strFileName, m_nTaskState,
          m_n64LocalFileTime);

  const Bag result = Bag::Create()
                         .Set("status", m_nTaskState)
                         .Set("strFinalFile", m_strFileLocalPath)
                         .Set("strRemotePath", m_strFileRemotePath)
                         .Set("uFileLastModifyTime", static_cast<uint64_t>(m_n64LocalFileTime));
  if (!uploaded) result.Set("bAlreadyDownload", true);
  FanOut(L"OnComplete(m_dwGroupId, m_dwJobId, 0, pCompleteData)", &IPicFileTransferExt::OnComplete,
         m_dwGroupId, m_dwJobId, 0, result);
}

void CGroupPicFileCtrlProxy::TakeCompletedUpload(const Bag& event) {
  m_bIsUploadNotComplete = false;
  m_bMsgPackReady = false;
  m_strFileRemotePath = event.GetString("remotePath", m_strFileRemotePath);
  m_u64FileSize = event.GetUInt64("fileSize", m_u64FileSize);
  SaveGroupInfo(false);
  TakeUploadFolder(event);
  AdoptUploadedPath();
}

// Both records are written with this path, and the group-share one stores even an empty path, so
// a completion that names no file keeps the copy that is known, here or on record.
void CGroupPicFileCtrlProxy::TakeDownloadedPath(const Bag& event) {
  if (const CZQStringW named = event.GetString("localPath"); !named.IsEmpty()) {
    m_strFileLocalPath = FS::ConvertToPureFile(named);
  } else if (m_strFileLocalPath.IsEmpty()) {
    m_strFileLocalPath =
        FS::ConvertToPureFile(LookupStoredFileRecord(m_strFileRemotePath).localPath);
  }
}

void CGroupPicFileCtrlProxy::SaveGroupInfo(bool downloaded) const {
  FanOut(
      L"SaveGroupInfoInStorage(m_dwGroupId, m_strFileLocalPath, m_strFileRemotePath, "
      L"m_nTaskState, !bIsUpload)",
      &IGroupShareExt::SaveGroupInfoInStorage, m_dwGroupId, m_strFileLocalPath, m_strFileRemotePath,
      m_nTaskState, downloaded);
}

// Takes the local copy, as it is now, for the whole file. Not knowing a copy is no reason to forget
// the one on record.
void CGroupPicFileCtrlProxy::SaveFileRecord(bool downloaded) {
  m_n64LocalFileTime = ReadLocalFileTime();
  const auto localPath =
      m_strFileLocalPath.IsEmpty() ? std::nullopt : std::optional(m_strFileLocalPath);
  SaveStoredFileRecord(m_strFileRemotePath, localPath,
                       {m_nTaskState, static_cast<uint64_t>(m_n64LocalFileTime), downloaded});
}

void CGroupPicFileCtrlProxy::SaveStateRecord() const {
  SaveStoredFileRecord(m_strFileRemotePath, std::nullopt, {.state = m_nTaskState});
}
