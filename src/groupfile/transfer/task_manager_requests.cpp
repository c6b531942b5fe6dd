// The engine's requests to the group-file service.
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/groupshare/transfer_errors.h"
#include "frame/hostsdk/reports.h"
#include "groupfile/transfer/delete_answer.h"
#include "groupfile/transfer/task_manager.h"
#include "groupfile/transfer/task_states.h"
#include "host/feeds.h"
#include "host/group_share.h"

namespace {

bool LetHostAnnounce(DWORD dwUin, const std::vector<UploadTaskPtr>& tasks) {
  const auto feeds = GetHostService<IZQFeedsService>();
  if (!feeds) return false;
  const Array paths = Array::Create();
  for (const UploadTaskPtr& task : tasks) paths.Append(task->m_strLocalPath);
  BOOL handled = FALSE;
  feeds->AnnounceFiles(dwUin, 0, Bag::Create().Set("arrFiles", paths), &handled);
  return handled;
}

}  // namespace

// `outer` comes back with the reply or the time-out.
cTaskManager::SendResult cTaskManager::SendRequest(FileService service, const Bag& body,
                                                   const Bag& outer, IZQNetSendSink* sink) {
  if (!WrapRequest(service, body, outer)) return SendResult::NotPossible;
  const auto channel = GetHostService<IZQNetSend>();
  if (!channel) {
    FireTaskEventErrorByCode(m_dwUin, kErrorTimedOut);
    return SendResult::NotPossible;
  }
  const HRESULT hr = channel->Send(outer, L"quorvex.im.cs.cmd0x3e3.ReqBody", sink);
  return SUCCEEDED(hr) ? SendResult::Sent : SendResult::Refused;
}

// Each attempt has a serial of its own, so that what an earlier one hears finds no task. It is
// listed first, as a host may answer inside the call that sends.
cTaskManager::SendResult cTaskManager::SendTaskRequest(FileService service, const Bag& body,
                                                       const tagFileTask& task) {
  std::erase_if(m_awaitedReplies,
                [&](const auto& entry) { return entry.second == task.m_dwTaskId; });
  const DWORD serial = NextSequenceId();
  m_awaitedReplies[serial] = task.m_dwTaskId;
  const SendResult result = SendRequest(service, body, Bag::Create().Set("userData", serial));
  if (result != SendResult::Sent) m_awaitedReplies.erase(serial);
  return result;
}

void cTaskManager::RequestUploadInfo(GroupFileTaskExt& task) {
  SendUploadRequest(FileService::Upload, BuildUploadRequest(m_dwGroupCode, task), task);
}

void cTaskManager::RequestResendInfo(GroupFileTaskExt& task) {
  SendUploadRequest(FileService::Resend, BuildResendRequest(m_dwGroupCode, task), task);
}

void cTaskManager::SendUploadRequest(FileService service, const Bag& body, GroupFileTaskExt& task) {
  EnterState(task, TaskState::UploadRequested);
  if (SendTaskRequest(service, body, task) != SendResult::Sent) {
    FailTask(task, TaskState::UploadRequestFailed, TaskErrorDetail::NotSent);
  }
  Refresh(task);
}

void cTaskManager::RequestDownloadInfo(DownloadTask& task) {
  EnterState(task, TaskState::DownloadRequested);
  const SendResult result =
      SendTaskRequest(FileService::Download, BuildDownloadRequest(m_dwGroupCode, task), task);
  if (result == SendResult::Sent) return;
  FailTask(task, TaskState::DownloadRequestFailed, TaskErrorDetail::NotSent);
  if (result == SendResult::Refused) FireError(L"NewShare_Network_Error");
}

HRESULT cTaskManager::DeleteGroupFile(IZQData* request) {
  if (!request) return E_FAIL;
  const CZQStringW fileId = Bag(request).GetString("strDeleteFileId");
  const SendResult result =
      SendRequest(FileService::Delete, BuildDeleteRequest(m_dwGroupCode, request),
                  Bag::Create().Set("str_file_id", fileId), DeleteAnswerSink::Create(m_dwUin));
  if (result == SendResult::Sent) return S_OK;
  PostUnsentDeleteAnswer(m_dwUin, fileId);
  return E_FAIL;
}

void cTaskManager::SendFeeds(const std::vector<UploadTaskPtr>& tasks) {
  Report(L"0x80022B6");
  if (LetHostAnnounce(m_dwUin, tasks)) return;
  SendRequest(FileService::Feeds, BuildFeedsRequest(m_dwGroupCode, tasks), Bag::Create());
}
