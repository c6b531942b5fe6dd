// What the group-file service's replies, and their absence, mean for a task.
#include <algorithm>

#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "groupfile/transfer/task_manager.h"
#include "groupfile/transfer/task_states.h"

namespace {

constexpr int32_t kTooManyFiles = -402;
constexpr int32_t kSpaceFull = -403;
constexpr int32_t kDownloadForbidden = -144;
constexpr int32_t kDownloadGrantedAnyway = -311;

// Neither names a known source, so both mean "no verdict".
constexpr DWORD kUploadVerdict = 0xFFFFFFFF;
constexpr DWORD kDownloadVerdict = 0;

struct UploadRefusal {
  int32_t code;
  TaskState state;
  TaskErrorDetail detail;
};

constexpr UploadRefusal kUploadRefusals[] = {
    {-140, TaskState::Refused140, TaskErrorDetail::Refused140},
    {-141, TaskState::Refused141, TaskErrorDetail::Refused141},
    {-142, TaskState::Refused142, TaskErrorDetail::Refused142},
    {-143, TaskState::Refused143, TaskErrorDetail::Refused143},
    {-119, TaskState::RefusedAdminOnly, TaskErrorDetail::RefusedAdminOnly},
    {kTooManyFiles, TaskState::RefusedFileCount, TaskErrorDetail::RefusedFileCount},
    {-138, TaskState::Refused138Or139, TaskErrorDetail::Refused138},
    {-139, TaskState::Refused138Or139, TaskErrorDetail::Refused139},
};

// Null for a verdict that has no text.
LPCWSTR DangerTextKey(SecurityType type) {
  switch (type) {
    case SecurityType::DangerousFile:
      return L"NewShare_Upload_Danger_File";
    case SecurityType::ContentCheck:
      return L"NewShare_IM_Center_Check_Danger";
    case SecurityType::SensitiveWords:
      return L"NewShare_IM_Center_Check_Sensitive_Words";
    default:
      return nullptr;
  }
}

// Of a request or of its reply; None for any other command.
FileService ServiceOf(const Bag& message) {
  if (message.GetDWord("uint32_command") != kFileCommand) return FileService::None;
  return message.GetEnum("uint32_service_type", FileService::None);
}

}  // namespace

HRESULT cTaskManager::OnRecvReply(IZQData* reply, IZQData* request) {
  if (!reply) return E_FAIL;
  const FileService service = ServiceOf(reply);
  if (Bag(request).GetDWord("userData") == 0) return E_FAIL;
  tagFileTask* task = TakeTaskAwaitingReply(request);
  if (!task) return S_OK;

  if (IsDownload(*task)) {
    if (service == FileService::Download) {
      OnRecvDownloadInfo(reply, static_cast<DownloadTask&>(*task));
    }
  } else if (service == FileService::Upload) {
    OnRecvUploadInfo(reply, static_cast<GroupFileTaskExt&>(*task));
  } else if (service == FileService::Resend) {
    OnRecvResendInfo(reply, static_cast<GroupFileTaskExt&>(*task));
  }
  return S_OK;
}

void cTaskManager::OnTimeOut(IZQData* request) {
  const FileService service = ServiceOf(request);
  tagFileTask* task = service == FileService::None ? nullptr : TakeTaskAwaitingReply(request);
  if (!task) return;
  task->m_nErrorCode = kErrorTimedOut;
  task->m_bNetError = TRUE;
  FailTask(*task,
           IsDownload(*task) ? TaskState::DownloadRequestFailed : TaskState::UploadRequestFailed,
           IsSelfOnline() ? TaskErrorDetail::TimedOut : TaskErrorDetail::TimedOutOffline);
  if (task->m_nTaskType != TaskType::ForwardedUpload) Report(L"0x80026e6");
  Refresh(*task);
}

// Null for a task that has been removed, or started afresh, since it asked. A request is answered
// once, by its reply or by its time-out.
tagFileTask* cTaskManager::TakeTaskAwaitingReply(const Bag& request) {
  const auto entry = m_awaitedReplies.find(request.GetDWord("userData"));
  if (entry == m_awaitedReplies.end()) return nullptr;
  tagFileTask* task = GetTaskById(entry->second);
  m_awaitedReplies.erase(entry);
  const bool waiting = task && (task->m_nTaskState == TaskState::UploadRequested ||
                                task->m_nTaskState == TaskState::DownloadRequested);
  return waiting ? task : nullptr;
}

// Null, and the task has failed, when the reply has no such part.
Bag cTaskManager::OpenUploadReply(const Bag& reply, LPCSTR name, GroupFileTaskExt& task) const {
  const Bag body = UnwrapReply(reply);
  const Bag answer = body.GetBag(name);
  if (answer) return answer;
  FailTask(task, TaskState::UploadRequestFailed,
           body ? TaskErrorDetail::NoReplyBody : TaskErrorDetail::UnreadableReply);
  if (!body) {
    FireError(L"NewShare_Error043");
  } else if (task.m_nTaskType == TaskType::Upload) {
    LogInfo(kLogTag, L"OnRecvUploadInfo puploadRsp = NULL");
    return {};
  }
  Refresh(task);
  return {};
}

void cTaskManager::OnRecvUploadInfo(const Bag& reply, GroupFileTaskExt& task) {
  const Bag answer = OpenUploadReply(reply, "upload_file_rsp", task);
  if (!answer) return;
  SetSecurityInfo(kUploadVerdict, task);
  task.m_strClientWording = answer.GetString("str_client_wording");
  task.m_pExtraData.Set("error_str", task.m_strClientWording);
  task.m_nRetCode = answer.GetInt("int32_ret_code", kNoReturnCode);
  if (task.m_nRetCode != 0) return OnUploadRefused(task);

  TakeUploadAddress(answer, task);
  if (task.m_strServerDns.IsEmpty()) {
    FailTask(task, TaskState::UploadRequestFailed, TaskErrorDetail::NoUploadServer);
  }
  EnterState(task, TaskState::UploadAddressReceived);
  Refresh(task);
}

void cTaskManager::OnUploadRefused(GroupFileTaskExt& task) {
  const int32_t code = task.m_nRetCode;
  const auto* refusal = std::ranges::find(kUploadRefusals, code, &UploadRefusal::code);
  if (refusal != std::end(kUploadRefusals)) {
    if (code == kTooManyFiles) Report(L"0X800705E");
    FailTask(task, refusal->state, refusal->detail);
  } else if (task.m_nSecurityType != SecurityType::None &&
             task.m_nSecurityFlag == kSecurityFlagDangerous) {
    EnterState(task, TaskState::RefusedDangerous);
    Report(L"0x8002700");
    if (const LPCWSTR key = DangerTextKey(task.m_nSecurityType)) FireError(key);
    return;
  } else if (code == kSpaceFull) {
    OnSpaceUpgradeNeeded(task);
  } else {
    FailTask(task, TaskState::UploadRequestFailed, TaskErrorDetail::OtherReturnCode);
  }
  task.m_nSvrRetCode = code;
  if (!IsTaskFinished(&task)) Refresh(task);
}

void cTaskManager::OnRecvResendInfo(const Bag& reply, GroupFileTaskExt& task) {
  const Bag answer = OpenUploadReply(reply, "resend_file_rsp", task);
  if (!answer) return;
  task.m_nErrorCode = task.m_nRetCode = answer.GetInt("int32_ret_code", kNoReturnCode);
  if (task.m_nRetCode == 0) {
    TakeResendAddress(answer, task);
    EnterState(task, task.m_strServerDns.IsEmpty() ? TaskState::UploadRequestFailed
                                                   : TaskState::UploadAddressReceived);
  } else {
    task.m_nSvrRetCode = task.m_nRetCode;
    FailTask(task, TaskState::UploadRequestFailed, TaskErrorDetail::OtherReturnCode);
  }
  Refresh(task);
}

void cTaskManager::OnRecvDownloadInfo(const Bag& reply, DownloadTask& task) {
  LogInfo(kLogTag, L"OnRecvDownloadInfo begin");
  const Bag body = UnwrapReply(reply);
  if (!body) {
    LogInfo(kLogTag, L"OnRecvDownloadInfo parse error");
    FailTask(task, TaskState::DownloadRequestFailed, TaskErrorDetail::UnreadableReply);
    return FireError(L"NewShare_Error041");
  }
  const Bag answer = body.GetBag("download_file_rsp");
  if (!answer) {
    FailTask(task, TaskState::DownloadRequestFailed, TaskErrorDetail::NoReplyBody);
    return LogInfo(kLogTag, L"OnRecvDownloadInfo pDownloadRsp = NULL");
  }
  const int32_t code = answer.GetInt("int32_ret_code", kNoReturnCode);
  task.m_nErrorCode = task.m_nRetCode = code;
  task.m_strClientWording = answer.GetString("str_client_wording");
  SetSecurityInfo(kDownloadVerdict, task);
  if (code != 0 && code != kNoReturnCode && code != kDownloadGrantedAnyway) {
    return OnDownloadRefused(task);
  }
  TakeDownloadAddress(answer, task);
  EnterState(task, TaskState::DownloadAddressReceived);
}

void cTaskManager::OnDownloadRefused(DownloadTask& task) {
  const int32_t code = task.m_nSvrRetCode = task.m_nRetCode;
  if (code == kDownloadForbidden) {
    FailTask(task, TaskState::DownloadRefused, TaskErrorDetail::DownloadRefused);
  } else {
    FailTask(task, TaskState::DownloadRequestFailed, TaskErrorDetail::OtherReturnCode);
    FireTaskEventErrorByCode(m_dwUin, code);
  }
  LogInfo(kLogTag, L"OnRecvDownloadInfo cResult = %lu", code);
}
