// The group-share calls: routing each task's events to its control.
#include "frame/hostsdk/log.h"
#include "groupfile/controls/helper/task_ctrl_helper.h"

namespace {

struct Route {
  GroupShareEventType type;
  LPCWSTR handlerName;
  bool mirrored;  // From a combined message to the chat's own control of the same file.
  bool endsTask;
};

constexpr Route kRoutes[] = {
    {GroupShareEventType::TaskComplete, L"TaskComplete", true, true},
    {GroupShareEventType::TaskAbort, L"TaskAbort", true, true},
    {GroupShareEventType::TaskPause, L"TaskPause", true, false},
    {GroupShareEventType::TaskResume, L"TaskResume", true, false},
    {GroupShareEventType::StartProgress, L"StartProgress", false, false},
    {GroupShareEventType::StateChange, L"StateChange", true, false},
    {GroupShareEventType::SecurityStateChange, L"SecurityStateChange", false, false},
    {GroupShareEventType::ForwardComplete, L"FowrardComplete", false, false},
};

constexpr TaskType kNoTaskType{-1};

}  // namespace

HRESULT CTaskCtrlHelper::OnGroupShareEvent(DWORD dwGroupUin, IZQData* pData) {
  const Bag event = pData;
  if (dwGroupUin == 0 || !event) return E_FAIL;
  const DWORD dwTaskId = event.GetDWord("taskId");
  const auto type = event.GetEnum<GroupShareEventType>("eventType");
  if (type == GroupShareEventType::NewTask) {
    return OnGroupShareEvent_NewTask(dwGroupUin, dwTaskId, event);
  }
  const Route* route = std::ranges::find(kRoutes, type, &Route::type);
  if (route == std::end(kRoutes)) return S_OK;

  const auto control = m_records.GetFileTaskInfoCtrl(dwGroupUin, dwTaskId);
  if (!control) {
    LogError(L"GroupShare", L"CTaskCtrlHelper::OnGroupShareEvent_%s | GetFileTaskInfoCtrl() Failed",
             route->handlerName);
    return E_FAIL;
  }
  control->FireTaskCtrlEvent(event, type);
  if (route->mirrored) MirrorEventToPathCtrl(*control, dwGroupUin, dwTaskId, event, type);
  if (route->endsTask && !Util::ChatSession::IsChatSessionOpen(dwGroupUin, ChatType::Group)) {
    m_records.RemoveEndedCombinedRecord(dwGroupUin, dwTaskId);
  }
  return S_OK;
}

HRESULT CTaskCtrlHelper::OnGroupShareEvent_NewTask(DWORD dwGroupUin, DWORD dwTaskId,
                                                   const Bag& task) {
  if (dwTaskId == 0) return E_FAIL;
  switch (task.GetEnum("taskType", kNoTaskType)) {
    case TaskType::Upload:
      return m_uploadMessages.OnGroupShareEvent_NewUploadTask(dwGroupUin, dwTaskId, task);
    case TaskType::Download:
      return OnGroupShareEvent_NewDownloadTask(dwGroupUin, dwTaskId, task);
    default:
      return S_OK;
  }
}

HRESULT CTaskCtrlHelper::OnGroupShareEvent_NewDownloadTask(DWORD dwGroupUin, DWORD dwTaskId,
                                                           const Bag& task) {
  const CZQStringW remotePath = task.GetString("remotePath");
  const auto control = m_records.FindCtrlByRemotePath(remotePath);
  if (!control) return E_FAIL;
  const bool combined = TaskCtrlInfo(*control).inCombinedMessage;
  AttachToTask({dwGroupUin, dwTaskId, combined, combined ? remotePath : CZQStringW(), control});
  return S_OK;
}

void CTaskCtrlHelper::MirrorEventToPathCtrl(IGroupFileTaskCtrl& control, DWORD dwGroupUin,
                                            DWORD dwTaskId, IZQData* pData,
                                            GroupShareEventType type) {
  const TaskCtrlInfo info(control);
  if (!info.inCombinedMessage || info.remotePath.IsEmpty()) return;
  const auto twin = m_records.FindCtrlByRemotePath(info.remotePath);
  if (!twin || twin == &control) return;
  twin->FireTaskCtrlEvent(pData, type);
  twin->UpdateTaskId(dwGroupUin, dwTaskId);
}

HRESULT CTaskCtrlHelper::WriteAmboTaskCtrlMsg(DWORD dwSenderUin, DWORD dwGroupId,
                                              IZQData* pFileData, IZQData* pOpts) {
  return WriteGroupFileMsg(dwSenderUin, dwGroupId, pFileData, pOpts);
}

HRESULT CTaskCtrlHelper::PostFileForwardFeeds(DWORD, DWORD dwGroupUin, IZQData* pFileData,
                                              IZQData* pExtra, IZQNetSendSink* pSink) {
  return m_forwardFeeds.Post(dwGroupUin, pFileData, pExtra, pSink);
}
