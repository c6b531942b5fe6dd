/*
 * Calls GetNowDownloadTaskCtrlPtr through FanOut with the control and the remote path and group id
 * of its file.
 */
#include "groupfile/controls/shared/task_ctrl_base.h"

#include "frame/hostsdk/fan_out.h"

void AnnounceDownloadCtrl(IGroupFileTaskCtrl* ctrl, const GroupFileInfo& file) {
  FanOut(L"GetNowDownloadTaskCtrlPtr(this, m_strFileRemotePath, m_dwGroupId)",
         &IGroupFileTaskCtrlExt::GetNowDownloadTaskCtrlPtr, ctrl, file.m_strFileRemotePath,
         file.m_dwGroupId);
}
