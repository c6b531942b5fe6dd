/*
 * Turns file tasks into bags of event data and passes them on. A task is packed by PackTaskInfo
 * and goes through both NotifyTaskEvent overloads to TaskEvents::Raise. There the event is
 * recorded, then given to the listener and last to the extensions through the core.
 */
#include "devhost/services/transfer/task_events.h"

#include <algorithm>

#include "devhost/core.h"
#include "host/account.h"
#include "host/group_share.h"

namespace devhost {
namespace {

// Uses the keys "fileName" and "fileSize" again, so that the folder's own name and size take the
// place of those PackTaskInfo has set.
void PackFolder(const tagFileTask& folder, const Bag& data) {
  data.Set("fileName", folder.m_strFolderName)
      .Set("fileSize", folder.m_u64FolderSize)
      .Set("fileCount", folder.m_dwFolderFileCount)
      .Set("filesLeft", folder.m_dwFolderFilesLeft)
      .Set("failedFiles", folder.m_pFailedFileList);
}

void PackFailure(const tagFileTask& task, const Bag& data) {
  data.Set("errorCode", task.m_nErrorCode)
      .Set("errorType", task.m_nErrorType)
      .Set("errorDetail", task.m_nErrorDetail)
      .Set("serverCode", task.m_nSvrRetCode)
      .Set("client_wording", task.m_strClientWording)
      .Set("securityAttri", task.m_nSecurityType);
}

}  // namespace

std::vector<Bag> TaskEvents::OfType(GroupShareEventType type) const {
  std::vector<Bag> bags;
  for (const TaskEvent& event : history) {
    if (event.type == type) bags.push_back(event.data);
  }
  return bags;
}

void TaskEvents::Raise(const TaskEvent& event) {
  // Set before the event is recorded or passed on, so that whoever reads the bag finds the type in
  // it.
  event.data.Set("eventType", event.type);
  // Only a StateChange touches m_lastChange, as the exchange is skipped for other types. If a task
  // reports Paused, Paused and then DownloadComplete, the second is left out of the history, but
  // the listener and the extensions still get all three.
  const bool repeats = event.type == GroupShareEventType::StateChange &&
                       std::exchange(m_lastChange[event.TaskId()], event.State()) == event.State();
  if (!repeats) history.push_back(event);
  // Calls a copy, so the listener may replace or clear onEvent while it runs.
  if (const auto listener = onEvent) listener(event);
  The<Core>().Notify(&IGroupShareExt::OnGroupShareEvent, event.groupUin, event.data);
}

}  // namespace devhost

namespace Util::GroupShare {

BOOL IsTaskEnded(TaskState state) {
  using enum TaskState;
  // A state that is not listed counts as still going. A new final state has to be added here, or
  // PackTaskInfo can report a finished task as Paused.
  constexpr TaskState kEnded[] = {Removed,          PreparationFailed, UploadRequestFailed,
                                  RefusedDangerous, RefusedAdminOnly,  UploadComplete,
                                  UploadFailed,     RefusedFileCount,  Refused143,
                                  Refused142,       Refused141,        Refused140,
                                  Refused138Or139,  FolderListFailed,  DownloadRequestFailed,
                                  DownloadComplete, DownloadFailed,    DownloadRefused};
  return std::ranges::count(kEnded, state) > 0;
}

void PackTaskInfo(const tagFileTask& task, IZQData* out) {
  // A pause flag left on an ended task is ignored: with DownloadComplete the state stays
  // DownloadComplete, whereas a task that is still going shows Paused.
  const bool paused = task.m_bPaused && !IsTaskEnded(task.m_nTaskState);
  const Bag data = out;
  // The speed is capped before it is narrowed: 5,000,000,000 goes out as 4,294,967,295 and does
  // not wrap round to a small number.
  data.Set("taskId", task.m_dwTaskId)
      .Set("taskType", task.m_nTaskType)
      .Set("taskState", paused ? TaskState::Paused : task.m_nTaskState)
      .Set("dwDownloadTaskTyep", task.m_nDownloadTaskType)
      .Set("dwGroupId", task.m_dwGroupUin)
      .Set("fileName", task.m_strFileName)
      .Set("fileSize", task.m_u64FileSize)
      .Set("completeSize", task.m_u64TransferredSize)
      .Set("speed", static_cast<DWORD>(std::min<uint64_t>(task.m_u64Speed, MAXDWORD)))
      .Set("localPath", task.m_strLocalPath)
      .Set("remotePath", task.m_strRemotePath)
      .Set("bsFilePath", task.m_strRemotePath)
      .Set("strFolderFileRemote", task.m_strFolderPath)
      .Set("thumbnail", task.m_pExtraData.GetBool("thumbnail"))
      .Set("bOnlineEdit", task.m_pExtraData.GetBool("bOnlineEdit"))
      .Set("dExtData", task.m_pExtraData);
  devhost::PackFailure(task, data);
  if (task.m_nTaskType != TaskType::Download) data.Set("dwSenderUin", Contact::GetSelfUin());
  // Has to follow the general members, since it sets some of them again.
  if (task.m_nDownloadTaskType == DownloadType::Folder) devhost::PackFolder(task, data);
}

void NotifyTaskEvent(DWORD groupUin, GroupShareEventType event, const tagFileTask& task) {
  const Bag data = Bag::Create();
  PackTaskInfo(task, data);
  if (event == GroupShareEventType::FilesDropped) data.Set("uploadFiles", task.m_pFolderFileList);
  NotifyTaskEvent(groupUin, event, data);
}

void NotifyTaskEvent(DWORD groupUin, GroupShareEventType event, IZQData* data) {
  // Null data becomes an empty bag, because Raise writes the event type into it.
  devhost::The<devhost::TaskEvents>().Raise({groupUin, event, data ? Bag(data) : Bag::Create()});
}

}  // namespace Util::GroupShare
