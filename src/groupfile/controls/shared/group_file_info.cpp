/*
 * Answers a message control's questions about its file and passes its requests on to the host. The
 * group's id is the common key: the chat calls take it as it is, while the reports take the code
 * that GroupCode looks up from it. The checks on the local copy build on one another, from plain
 * path to existence to time of change. Two methods fill fields instead, from the remote path and
 * from an upload's event.
 */
#include "groupfile/controls/shared/group_file_info.h"

#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/stored_files.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/reports.h"
#include "host/chat.h"
#include "host/groups.h"

DWORD GroupFileInfo::GroupCode() const { return Util::Group::GetCodeByUin(m_dwGroupId); }

CComPtr<IYKFrame> GroupFileInfo::GetChatViewFrame() const {
  return Util::ChatSession::GetChatSessionViewFrame(m_dwGroupId, ChatType::Group);
}

void GroupFileInfo::ShowGroupFiles() const {
  Util::ChatSession::ChatFrameEvent(m_dwGroupId, ChatType::Group, ChatEvent::ShowGroupFiles,
                                    nullptr);
}

void GroupFileInfo::ReportAction(DWORD id) const { ReportGroupDataItem(GroupCode(), id, 1); }

void GroupFileInfo::ReportFileAction(DWORD id) const {
  ReportGroupFileAction(id, GroupCode(), static_cast<DWORD>(m_u64FileSize),
                        Util::FS::GetFileName(m_strFileName));
}

CZQStringW GroupFileInfo::SafeFileName() const { return MakeSafeFileName(m_strFileName); }

CZQStringW GroupFileInfo::PureLocalPath() const {
  return m_strFileLocalPath.IsEmpty() ? CZQStringW() : FS::ConvertToPureFile(m_strFileLocalPath);
}

bool GroupFileInfo::LocalFileExists() const {
  return !m_strFileLocalPath.IsEmpty() && FS::IsFileExist(MakeOSRootPath(PureLocalPath()));
}

int64_t GroupFileInfo::ReadLocalFileTime() const {
  return static_cast<int64_t>(GetLastModifyTime(m_strFileLocalPath));
}

bool GroupFileInfo::IsLocalFileValid() const {
  // Without a recorded time, existence is enough. An older time passes as well: with 500 recorded,
  // 400 and 500 are valid and 501 is not.
  return LocalFileExists() &&
         (m_n64LocalFileTime == 0 || ReadLocalFileTime() <= m_n64LocalFileTime);
}

void GroupFileInfo::SplitRemotePathName() {
  // The last segment of "/a/b/c" is "c". Without a slash ReverseFind gives -1, so Mid starts at 0
  // and the whole path becomes the id.
  m_strFileId = m_strFileRemotePath.Mid(m_strFileRemotePath.ReverseFind(L'/') + 1);
  const auto path = ParseRemotePath(m_strFileRemotePath);
  // When the path cannot be parsed or its bus is unknown, m_dwBizId keeps the value it had.
  if (path && IsKnownBus(path->busId)) m_dwBizId = path->busId;
}

void GroupFileInfo::TakeUploadFolder(const Bag& event) {
  m_strFolder = event.GetString("strFolderFileRemote");
  if (m_strFolder.IsEmpty()) m_strFolder = L"/";
}

bool IsKnownBus(DWORD busId) {
  const auto bus = static_cast<BusId>(busId);
  return bus == BusId::Standard || bus == BusId::Upgraded;
}
