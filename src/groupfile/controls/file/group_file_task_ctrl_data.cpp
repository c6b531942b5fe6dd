// What the control knows of its file: from the message or the task, and from earlier runs.
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/groupshare/stored_files.h"
#include "frame/hostsdk/paths.h"
#include "groupfile/controls/file/group_file_task_ctrl.h"
#include "groupfile/controls/file_display.h"
#include "groupfile/controls/shared/size_text.h"
#include "host/msg_decoder.h"

namespace {

// Fills the control's fields from one of two sources and keeps the stored record of the file in
// step with them. InitData chooses: a control with message data reads the message, and one without
// reads the upload's task. On either route the remote path must be settled before
// LookupStoredFileRecord is asked, because it is the key to what an earlier run left behind.
// SaveRecord writes under the same key, and ForgetLocalCopy uses it to clear the local path.
constexpr DWORD kDownloadActionId = 5;
constexpr char kDownloadActionMessage[] =
    "quorvex.im.cs.cmd0x6ff.subcmd0xc00.MsgParamDownloadGroupSharedFile";

CZQStringW UnderOSRoot(const CZQStringW& path) {
  // An empty path is returned untouched, so that "no local file" can still be recognised as empty.
  return path.IsEmpty() ? path : MakeOSRootPath(FS::ConvertToPureFile(path));
}

}  // namespace

void CGroupFileTaskCtrl::InitData(const Bag& param) {
  // These two come from param even when there is message data; the group and the sender come from
  // the message if there is one.
  m_dwTime = param.GetDWord("dwTime");
  m_dwRandom = param.GetDWord("dwRandom");
  const Bag& source = m_pMsgData ? m_pMsgData : param;
  m_dwGroupId = source.GetDWord("dwGroupId");
  m_dwSenderUin = source.GetDWord("dwSenderUin");
  if (m_pMsgData) {
    InitDataFromMsg(source);
  } else {
    InitDataFromTask(source);
  }
}

// A message may say the same thing in several places. The later place holds.
void CGroupFileTaskCtrl::InitDataFromMsg(const Bag& message) {
  m_bSelfSent = m_dwSenderUin == Util::Contact::GetSelfUin();
  m_bIsInCombineMsg = message.GetBool("bIsInCombineMsg");
  m_strFileName = message.GetUtf8("bytes_title");
  if (message.GetBool("bIsNotFromAmbo")) {
    m_strFileName = message.GetString("strTitle");
    SetFileSize(message.GetUInt64("fileSize"));
    m_strFileRemotePath = ParseGroupFileLink(message.GetString("strUrl")).remotePath;
  }
  // The text is shown as it was sent, and the byte count parsed from it is only as exact as that
  // text. A file element with a size replaces both.
  if (const Array abstract = message.GetArray("rpt_bytes_abstact"); abstract.Count() > 0) {
    m_strFileSizeText = abstract.BufferAt(0).Text();
    m_u64FileSize = ParseFileSizeText(m_strFileSizeText);
  }
  for (const Bag& content : message.GetArray("msg_content_info").Bags()) {
    if (const Bag file = content.GetBag("msg_file")) ReadFileElement(file);
  }
  for (const Bag& action : message.GetArray("rpt_msg_resp_ctrl").Bags()) {
    if (action.GetDWord("uint32_action_id") == kDownloadActionId) ReadDownloadAction(action);
  }

  // Has to follow the steps above, since several of them can replace the remote path that is the
  // key here.
  const StoredFileRecord record = LookupStoredFileRecord(m_strFileRemotePath);
  m_strFileLocalPath = record.localPath;
  if (record.info) {
    // The task that was paused is not this control's, so its links could do nothing with it.
    if (record.info->state != TaskState::Paused) m_nTaskState = record.info->state;
    m_n64LocalFileTime = static_cast<int64_t>(record.info->lastModifyTime);
  }
  m_bLocalFileExist = LocalFileExists();
}

void CGroupFileTaskCtrl::ReadFileElement(const Bag& file) {
  // An element without a bus id counts as Upgraded. The id becomes the first segment of the remote
  // path below.
  m_dwBizId = file.GetDWord("uint32_bus_id", static_cast<DWORD>(BusId::Upgraded));
  const CZQStringW path = file.GetUtf8("bytes_file_path");
  m_strFileRemotePath = CZQStringW::Format(L"/%u/%s", m_dwBizId, path);
  // "/f1" gives the folder "/" and the id "f1". Without a slash ReverseFind returns -1, so the
  // start is 0, the whole path is the id and the folder is left alone.
  const int idStart = path.ReverseFind(L'/') + 1;
  if (idStart > 0) m_strFolder = path.Left(idStart);
  m_strFileId = path.Mid(idStart);
  // A size of 0 counts as absent, so that a size found earlier survives.
  if (const uint64_t size = file.GetUInt64("uint64_file_size")) SetFileSize(size);
}

void CGroupFileTaskCtrl::ReadDownloadAction(const Bag& action) {
  const auto decoder = GetHostService<IZQMsgDecoder>();
  if (!decoder) return;
  Bag decoded;
  decoder->Decode(kDownloadActionMessage, Buffer::Create(action.GetBytes("bytes_param")),
                  decoded.Put());
  // A failure here or above leaves the remote path that was found earlier.
  if (!decoded) return;
  m_strFileRemotePath = ParseGroupFileLink(decoded.GetUtf8("bytes_target_url")).remotePath;
}

void CGroupFileTaskCtrl::InitDataFromTask(const Bag& task) {
  // A task is the user's own upload, so the sender is not compared as it is for a message.
  m_bSelfSent = true;
  m_dwTaskId = task.GetDWord("taskId", kNoTask);
  m_nTaskState = task.GetEnum<TaskState>("taskState");
  SetFileSize(task.GetUInt64("fileSize"));
  m_strFileName = task.GetString("fileName");
  m_strFileLocalPath = UnderOSRoot(task.GetString("localPath"));
  m_strFileRemotePath = task.GetString("bsFilePath");
  m_strFolder = L"/";

  // The viewer shows the message as it was written, at the upload's start.
  const bool bLive = m_nTaskState == TaskState::Hashing && IsInViewerFrame() &&
                     task.Has("taskId") && ReadLiveTask();
  // Follows ReadLiveTask, which may supply the path that the task bag lacked, and precedes the
  // lookup, which needs the final spelling.
  SetUploadedPath(m_strFileRemotePath);
  if (bLive) {
    const StoredFileRecord record = LookupStoredFileRecord(m_strFileRemotePath);
    // An empty stored path must not wipe out the one the task gave.
    if (!record.localPath.IsEmpty()) m_strFileLocalPath = record.localPath;
    if (record.info) m_n64LocalFileTime = static_cast<int64_t>(record.info->lastModifyTime);
  }
  m_bLocalFileExist = LocalFileExists();

  if (m_nTaskState == TaskState::Forwarded) {
    // A forwarded file has nothing left to transfer, so its record is written here and does not
    // wait for a completion.
    if (m_bLocalFileExist) m_n64LocalFileTime = ReadLocalFileTime();
    SaveRecord();
  }
}

bool CGroupFileTaskCtrl::ReadLiveTask() {
  const Bag live = Bag::Create();
  Util::GroupShare::GetTaskInfo(m_dwGroupId, m_dwTaskId, live);
  // The presence of the key tells whether the task is still known. On false no field has been
  // changed.
  if (!live.Has("remotePath")) return false;
  if (m_strFileRemotePath.IsEmpty()) m_strFileRemotePath = live.GetString("remotePath");
  m_nTaskState = live.GetEnum<TaskState>("taskState");
  return true;
}

void CGroupFileTaskCtrl::SetFileSize(uint64_t size) {
  m_u64FileSize = size;
  m_strFileSizeText = FormatFileSize(size);
}

// Spelt with two slashes, as the file's message will spell it, so that both find the same record.
// An upload that the server has not named yet has no path.
void CGroupFileTaskCtrl::SetUploadedPath(const CZQStringW& remotePath) {
  m_strFileRemotePath = remotePath;
  // Takes no argument, so the raw path has to be in the member first. With bus id 102 and file id
  // "f1" the result is "/102//f1".
  SplitRemotePathName();
  m_strFileRemotePath =
      m_strFileId.IsEmpty() ? CZQStringW() : CZQStringW::Format(L"/%u//%s", m_dwBizId, m_strFileId);
}

void CGroupFileTaskCtrl::SaveRecord(bool bDownloaded) const {
  // Without a remote path there is no key to save under.
  if (m_strFileRemotePath.IsEmpty()) return;
  FanOut(
      L"SaveGroupInfoInStorage(m_dwGroupId, m_strFileLocalPath, m_strFileRemotePath, "
      L"m_nTaskState, bDownloaded)",
      &IGroupShareExt::SaveGroupInfoInStorage, m_dwGroupId, m_strFileLocalPath, m_strFileRemotePath,
      m_nTaskState, bDownloaded);
}

void CGroupFileTaskCtrl::ForgetLocalCopy() {
  m_bLocalFileExist = false;
  m_strFileLocalPath = {};
  // Comes last so that the record loses the path too; otherwise a later lookup would bring the
  // dropped copy back.
  SaveRecord();
}

bool CGroupFileTaskCtrl::HasViewerAncestor() const {
  return FindAncestorWithIID<IWBViewerFrame>(Query<IWBChatRichEdit>(m_pFrameContainer)) != nullptr;
}

bool CGroupFileTaskCtrl::IsInViewerFrame() const {
  // A combined message does not count as being in the viewer even when it has a viewer above it.
  // Callers that want both cases test m_bIsInCombineMsg as well.
  return !m_bIsInCombineMsg && HasViewerAncestor();
}

// A message in the viewer may be old, so there the disk is asked again.
bool CGroupFileTaskCtrl::IsFileAvailable() const {
  return IsInViewerFrame() ? IsLocalFileValid() : m_bLocalFileExist;
}

Bag CGroupFileTaskCtrl::FillFileInfo() const {
  return m_actions.DescribeFile().Set("strGroupFileLocalPath", m_strFileLocalPath);
}
