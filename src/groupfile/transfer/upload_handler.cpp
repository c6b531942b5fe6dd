/*
 * Hashes local files and uploads them through two host services, writing each step into the
 * caller's record and passing it on to the listeners. ScanFileEx files the record under its path,
 * where UploadFile looks it up, so a scan has to come before an upload. The server address and
 * keys are only read here and must be in the record by then. A started job is also listed under
 * the host's id, and the sink callbacks find their record through that list. Taking a job off the
 * list is what silences late callbacks. The maps hold records weakly, so a record that its owner
 * releases gets no more events.
 */
#include "groupfile/transfer/upload_handler.h"

#include <algorithm>

#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "groupfile/transfer/https_switch.h"
#include "groupfile/transfer/task_states.h"
#include "groupfile/transfer/transfer_reports.h"

namespace {

constexpr wchar_t kLogTag[] = L"VrxFile::cUploadHandler";
constexpr uint64_t kLargestUnsampledFile = 100 * 1024 * 1024;

void Refresh(const tagFileTask& task) {
  Util::GroupShare::NotifyTaskEvent(task.m_dwGroupUin, GroupShareEventType::StateChange, task);
}

// Empty for a text of odd length. From the first pair that is no number on, the bytes are zero.
Buffer HexTextToBuffer(std::wstring_view text) {
  if (text.size() % 2 != 0) return Buffer::Create({});
  // With no bad character the search gives npos, which min turns into the full length. "12G4"
  // gives 2 digits and the bytes 12 00; "1G" gives 1 digit, rounded down to 0, and so a single
  // zero byte.
  const size_t digits = std::min(text.find_first_not_of(L"0123456789abcdefABCDEF"), text.size());
  std::string bytes = HexStringToBytes(text.substr(0, digits - digits % 2));
  bytes.resize(text.size() / 2);
  return Buffer::Create(bytes);
}

void FailHashing(tagFileTask& task, int32_t errorCode, TaskErrorDetail detail) {
  task.m_nTaskState = TaskState::PreparationFailed;
  task.m_nErrorCode = errorCode;
  SetFailure(task, detail);
}

TaskErrorDetail MapHashFailure(HashResult result) {
  if (result == HashResult::CannotOpen) return TaskErrorDetail::HashResult1;
  return result == HashResult::CannotRead ? TaskErrorDetail::HashResult2
                                          : TaskErrorDetail::HashFailed;
}

// A failure told by the hasher goes before the size checks, so these judge only a file that was
// hashed. The limit itself is already too large: 4294967296 bytes fail, 4294967295 pass.
void SettleHashing(tagFileTask& task, HashResult result) {
  if (result != HashResult::Ok) {
    FailHashing(task, static_cast<int32_t>(result), MapHashFailure(result));
  } else if (task.m_u64FileSize >= kUploadSizeLimit) {
    FailHashing(task, kErrorTooLarge, TaskErrorDetail::HashedTooLarge);
  } else if (task.m_u64FileSize == 0) {
    FailHashing(task, kErrorEmptyFile, TaskErrorDetail::HashedEmpty);
  } else {
    task.m_nTaskState = TaskState::Hashed;
  }
}

void LogUploaderFailure(LPCWSTR event, const Bag& info) {
  if (!info) return;
  LogInfo(kLogTag, L"%s nConnectErrCode[%d] nSubReason[%d] nSrvRetCode[%d]", event,
          info.GetInt("nConnectErrCode"), info.GetInt("nSubReason"), info.GetInt("re_nResult"));
}

// Stores the failure so that m_nErrorCode holds the most telling number: the connection's code,
// the server's code, or else the uploader's own result. The branches choose by the detail passed
// to FailTask, so that call has to come before them.
void FailUpload(tagFileTask& task, TransferResult result, const Bag& info) {
  LogUploaderFailure(L"OnUploadComplete", info);
  task.m_bNetError = TRUE;
  FailTask(task, TaskState::UploadFailed, MapUploaderFailure(info));
  if (task.m_nErrorDetail == TaskErrorDetail::ConnectionError) {
    task.m_nErrorCode = task.m_nHttpStatusCode = info.GetInt("nConnectErrCode");
  } else if (task.m_nErrorDetail == TaskErrorDetail::ServerError) {
    task.m_nErrorCode = task.m_nSvrRetCode = info.GetInt("re_nResult");
  } else {
    task.m_nSdkRetCode = info.GetInt("nSubReason");
    task.m_nErrorCode = static_cast<int32_t>(result);
  }
  if (task.m_nErrorCode == static_cast<int32_t>(TransferResult::CannotRead)) {
    task.m_strClientWording = LoadText(L"NewShare_Error038");
  }
}

}  // namespace

CComPtr<IUploadHandler> CreateUploadHandler() { return Make<cUploadHandler>(); }

// HTTPS support is settled once, when the handler is made. The requests, the default port and the
// reports on failed tries therefore agree for as long as the handler lives.
cUploadHandler::cUploadHandler() : m_bSupportHttps(IsSupportHttps(kGroupUpload, kLogTag)) {
  m_hashSink.Bind<&IZQHashCalcSink::OnProgress>(this, &cUploadHandler::OnHashCalcProgress);
  m_hashSink.Bind<&IZQHashCalcSink::OnComplete>(this, &cUploadHandler::OnHashCalcComplete);
  m_uploaderSink.Bind<&IZQVrxUploaderSink::OnProgress>(this, &cUploadHandler::OnUploaderProgress);
  m_uploaderSink.Bind<&IZQVrxUploaderSink::OnOneTryFailed>(this, &cUploadHandler::OnOneTryFailed);
  m_uploaderSink.Bind<&IZQVrxUploaderSink::OnComplete>(this, &cUploadHandler::OnUploadComplete);
}

// The handler is held over the callbacks that are made again after the call, as a sink holds it
// over its own. `start` gives the job's id, or nothing when the job did not start.
template <class Start>
bool cUploadHandler::CallStart(Jobs& jobs, const UploadTaskPtr& task, Start start) {
  const auto hold = KeepAlive();
  return m_earlyCallbacks.AroundStart([&] {
    // The host may call back before its id is known here. Such a callback finds no task in `jobs`
    // and is held back until the id has been listed below.
    const std::optional<DWORD> id = start();
    if (!id) return false;
    // Jobs whose record was released may never be erased by a callback, because the lookup then
    // gives null. Clearing them at each start keeps the map from growing.
    std::erase_if(jobs, [](const auto& entry) { return entry.second.expired(); });
    jobs[*id] = task;
    return true;
  });
}

void cUploadHandler::StopHashing(const GroupFileTaskExt& task) {
  // Off the list before the call, so that a callback made from inside Stop no longer finds the
  // task.
  m_hashJobs.erase(task.m_dwHashCookie);
  if (const auto hasher = GetHostService<IZQHashCalc>()) hasher->Stop(task.m_dwHashCookie, TRUE);
}

void cUploadHandler::StopUploading(const GroupFileTaskExt& task) {
  // The same order as in StopHashing, for the same reason.
  m_uploadJobs.erase(task.m_dwUploadLocalId);
  if (const auto uploader = GetHostService<IZQVrxUploader>()) {
    uploader->Stop(task.m_dwUploadLocalId);
  }
}

// Stops the job but leaves the record's state as it was; setting a paused state is up to the
// caller. The file stays in m_tasks, so UploadFileById can start it again by the same path.
STDMETHODIMP cUploadHandler::PauseFile(const CZQStringW& localPath) {
  LogInfo(kLogTag, L"PauseFile %s", localPath);
  const UploadTaskPtr task = FindTask(localPath);
  if (!task) return S_OK;
  if (task->m_nTaskState == TaskState::Hashing) {
    StopHashing(*task);
  } else if (task->m_nTaskState == TaskState::Uploading) {
    StopUploading(*task);
  } else {
    LogInfo(kLogTag, L"PauseFile need not pause on state %d", task->m_nTaskState);
  }
  return S_OK;
}

STDMETHODIMP cUploadHandler::UploadFileById(const CZQStringW& localPath) {
  return UploadFile(localPath);
}

// The record needs its local path, and its size if a large file is to get the sampled hash too,
// before this call. Exactly 100 MiB counts as not large.
STDMETHODIMP cUploadHandler::ScanFileEx(const UploadTaskPtr& task) {
  task->m_nTaskState = TaskState::Hashing;
  task->m_dwHashStartTick = TickNow();
  const DWORD kinds =
      kHashMd5 | kHashSha1 | (task->m_u64FileSize > kLargestUnsampledFile ? kHashSampled : 0);
  // Listed first: a host may end the hashing inside the call that starts it.
  std::erase_if(m_tasks, [](const auto& entry) { return entry.second.expired(); });
  // Another record may already be filed under this path. It is kept until the start has succeeded,
  // so that a failed start puts it back and it can still be paused or uploaded.
  const auto earlier = std::exchange(m_tasks[task->m_strLocalPath], task);
  const auto hasher = GetHostService<IZQHashCalc>();
  if (!hasher || !CallStart(m_hashJobs, task, [&]() -> std::optional<DWORD> {
        const CZQBSTR path(MakeOSRootPath(task->m_strLocalPath));
        if (FAILED(hasher->Start(path.Get(), kinds, m_hashSink, &task->m_dwHashCookie, 0)))
          return {};
        return task->m_dwHashCookie;
      })) {
    m_tasks[task->m_strLocalPath] = earlier;
    FailTask(*task, TaskState::PreparationFailed, TaskErrorDetail::HashNotStarted);
    LogInfo(kLogTag, L"ScanFileEx, StartScanFile Error, FileHashCalcCookie = %lu",
            task->m_dwHashCookie);
    return S_FALSE;
  }
  LogInfo(kLogTag, L"ScanFileEx localID[%d], path[%s]", task->m_dwHashCookie, task->m_strLocalPath);
  Refresh(*task);
  return S_OK;
}

// The handler keeps no strong reference, so the caller must hold on to `task` or the hashing loses
// its record. If the status cannot be read the size stays as the new record has it, until the
// first progress brings the real one.
STDMETHODIMP cUploadHandler::ScanFile(const CZQStringW& localPath, UploadTaskPtr& task) {
  task = std::make_shared<GroupFileTaskExt>();
  task->m_strLocalPath = localPath;
  tagZQFileStatus status = {};
  if (FS::GetStatus(MakeOSRootPath(localPath), status)) task->m_u64FileSize = status.size;
  ScanFileEx(task);
  return S_OK;
}

STDMETHODIMP cUploadHandler::StopScanFile(const CZQStringW& localPath) {
  LogInfo(kLogTag, L"StopScanFile %s", localPath);
  if (const UploadTaskPtr task = FindTask(localPath)) StopHashing(*task);
  return S_OK;
}

// Finds only a record that a scan has filed and that its owner still holds. OnUploadComplete
// removes the entry, so uploading the same file once more takes a new scan.
STDMETHODIMP cUploadHandler::UploadFile(const CZQStringW& localPath) {
  const UploadTaskPtr task = FindTask(localPath);
  if (!task) {
    LogInfo(kLogTag, L"Task %s is not exist", localPath);
    return E_FAIL;
  }
  // The key and the hash can be secrets, so the log gets their lengths and not their text.
  LogInfo(kLogTag,
          L"cUploadHandler::UploadFile dns[%s] ip[%s] port[%lu] keyLength[%d] hashLength[%d] "
          L"index[%s] path[%s]",
          task->m_strServerDns, task->m_strUploadIp, task->m_dwUploadPort,
          task->m_strCheckKey.GetLength(), task->m_strFileHash.GetLength(), task->m_strFileIndex,
          localPath);
  task->m_u64TransferredSize = 0;
  // Set before SendFile, because FindTaskByUploadCookie passes over a task in any other state and
  // callbacks made during the start would be lost.
  task->m_nTaskState = TaskState::Uploading;
  task->m_dwSpeedTick = TickNow();

  const auto uploader = GetHostService<IZQVrxUploader>();
  if (!uploader) {
    LogInfo(kLogTag, L"UploadFile, Create pVrxUploaderService Error");
    return E_FAIL;
  }
  if (!CallStart(m_uploadJobs, task, [&]() -> std::optional<DWORD> {
        const CZQBSTR path(MakeOSRootPath(localPath));
        const HRESULT hr = uploader->SendFile(path.Get(), MakeUploadRequest(*task), m_uploaderSink,
                                              &task->m_dwUploadLocalId);
        // Stricter than the hashing start: a success code other than S_OK, such as S_FALSE, also
        // counts as not started.
        if (hr != S_OK) return {};
        return task->m_dwUploadLocalId;
      })) {
    LogInfo(kLogTag, L"UploadFile, pVrxUploaderService SendFile failed");
    return E_FAIL;
  }
  Refresh(*task);
  return S_OK;
}

STDMETHODIMP cUploadHandler::StopUploadFile(const CZQStringW& localPath) {
  if (const UploadTaskPtr task = FindTask(localPath)) StopUploading(*task);
  return S_OK;
}

STDMETHODIMP cUploadHandler::AddListener(INetStorageEvent* listener) {
  // A null or repeated listener is ignored and still answered with S_OK. A listener added twice is
  // thus told once, and a single RemoveListener takes it off.
  if (listener && std::ranges::count(m_listeners, listener, &CComPtr<INetStorageEvent>::Get) == 0)
    m_listeners.emplace_back(listener);
  return S_OK;
}

STDMETHODIMP cUploadHandler::RemoveListener(INetStorageEvent* listener) {
  std::erase(m_listeners, listener);
  return S_OK;
}

void cUploadHandler::OnHashCalcProgress(DWORD cookie, uint64_t total, uint64_t hashed) {
  const UploadTaskPtr task = FindTaskByHashCookie(cookie);
  // An unknown cookie may belong to a job that is just being started; the call is then repeated
  // once the job is listed. Otherwise the job was stopped or has ended.
  if (!task && m_earlyCallbacks.HoldBack([=, this] { OnHashCalcProgress(cookie, total, hashed); }))
    return;
  if (!task || IsEnded(*task)) return;
  // The hasher's total replaces the size measured earlier, so the limits in SettleHashing are
  // checked against what was really hashed.
  task->m_u64FileSize = total;
  task->m_u64TransferredSize = hashed;
  task->m_nTaskState = total == 0 ? TaskState::PreparationFailed : TaskState::Hashing;
  if (total == 0) task->m_nErrorCode = kErrorEmptyFile;
  Refresh(*task);
  TellListeners(&INetStorageEvent::OnScanProgress, cookie, *task,
                Bag::Create()
                    .Set("n64FileSize", static_cast<int64_t>(total))
                    .Set("n64ScanedSize", static_cast<int64_t>(hashed)));
}

void cUploadHandler::OnHashCalcComplete(DWORD cookie, HashResult result, IZQData* hashes) {
  LogInfo(kLogTag, L"OnHashCalcComplete localID[%d], Result[%d]", cookie, result);
  const UploadTaskPtr task = FindTaskByHashCookie(cookie);
  // The repeated call carries a Bag of its own, as the raw pointer need not outlive this callback.
  if (!task && m_earlyCallbacks.HoldBack([=, this, digests = Bag(hashes)] {
        OnHashCalcComplete(cookie, result, digests);
      })) {
    return;
  }
  // An empty file has failed at its first progress, and its listeners still wait for this end.
  if (!task || (IsEnded(*task) && task->m_nErrorCode != kErrorEmptyFile)) return;
  LogInfo(kLogTag, L"OnHashCalcComplete localID[%d], Result[%d], Path[%s]", cookie, result,
          task->m_strLocalPath);

  const Bag digests = hashes;
  task->m_strMd5 = Util::Encode::Encode16(digests.GetBytes("bufMd5"));
  task->m_strSha = Util::Encode::Encode16(digests.GetBytes("bufSha1"));
  task->m_strSha3 = Util::Encode::Encode16(digests.GetBytes("bufSha3"));
  SettleHashing(*task, result);
  task->m_dwHashEndTick = TickNow();
  // Removed before the listeners are told, so that a repeated end finds no task. The entry in
  // m_tasks stays, because UploadFile needs it next.
  m_hashJobs.erase(cookie);
  Refresh(*task);
  TellListeners(&INetStorageEvent::OnScanEnd, cookie, *task,
                Bag::Create()
                    .Set("strMd5", task->m_strMd5)
                    .Set("strSha", task->m_strSha)
                    .Set("strSha3", task->m_strSha3)
                    .Set("n64FileSize", static_cast<int64_t>(task->m_u64FileSize)));
}

void cUploadHandler::OnUploaderProgress(DWORD id, uint64_t, uint64_t sent, DWORD, DWORD,
                                        DWORD speed) {
  const UploadTaskPtr task = FindTaskByUploadCookie(id);
  if (!task &&
      m_earlyCallbacks.HoldBack([=, this] { OnUploaderProgress(id, 0, sent, 0, 0, speed); }))
    return;
  if (!task) return;
  task->m_u64TransferredSize = sent;
  task->m_u64Speed = speed;
  TellListeners(&INetStorageEvent::OnUploadProgress, id, *task,
                Bag::Create().Set("n64UploadedSize", static_cast<int64_t>(sent)));
}

// A failed try does not end the upload: it is logged and reported, while the state and the job's
// entry stay as they are. The outcome comes through OnUploadComplete.
void cUploadHandler::OnOneTryFailed(DWORD id, TransferResult result, IZQData* info) {
  LogInfo(kLogTag, L"OnOneTryFailed LocalId[%d] Result[%d]", id, result);
  const UploadTaskPtr task = FindTaskByUploadCookie(id);
  if (!task && m_earlyCallbacks.HoldBack(
                   [=, this, details = Bag(info)] { OnOneTryFailed(id, result, details); })) {
    return;
  }
  if (!task) return;
  LogUploaderFailure(L"OnOneTryFailed", info);
  ReportUploadDetail(*task, info, m_bSupportHttps);
}

void cUploadHandler::OnUploadComplete(DWORD id, TransferResult result, IZQData* info) {
  LogInfo(kLogTag, L"OnUploadComplete LocalId[%d] Result[%d]", id, result);
  const UploadTaskPtr task = FindTaskByUploadCookie(id);
  if (!task && m_earlyCallbacks.HoldBack(
                   [=, this, details = Bag(info)] { OnUploadComplete(id, result, details); })) {
    return;
  }
  if (!task) return;
  const Bag details = info;
  if (result == TransferResult::Ok) {
    task->m_nErrorCode = 0;
    // Set to the full size, so that a finished upload shows as complete whatever the last progress
    // said.
    task->m_u64TransferredSize = task->m_u64FileSize;
    task->m_nTaskState = TaskState::UploadComplete;
  } else {
    FailUpload(*task, result, details);
  }
  // Read after success and failure alike, and before Refresh and the listeners, so that both see
  // the finished record.
  task->m_strSvrIp = details.GetString("strSvrIp");
  task->m_dwSendRecvDuration = details.GetDWord("dwSendRecvDuration");
  task->m_u64ResumeOffset = details.GetDWord("dwResumeLen");
  task->m_bFlashTransfer = details.GetBool("bIsFlashTransfer");

  // First, because a listener may start on the same file again.
  m_uploadJobs.erase(id);
  m_tasks.erase(task->m_strLocalPath);
  Refresh(*task);
  TellListeners(&INetStorageEvent::OnUploadEnd, id, *task, Bag::Create());
}

// Null both for a path that was never filed and for a record that its owner has released.
UploadTaskPtr cUploadHandler::FindTask(const CZQStringW& localPath) const {
  const auto entry = m_tasks.find(localPath);
  return entry == m_tasks.end() ? nullptr : entry->second.lock();
}

// Null for a job that has ended or been stopped: what the host still says of it is not heard.
UploadTaskPtr cUploadHandler::FindTaskByHashCookie(DWORD cookie) const {
  const auto entry = m_hashJobs.find(cookie);
  return entry == m_hashJobs.end() ? nullptr : entry->second.lock();
}

// The same. A task that was removed still has its last upload's id.
UploadTaskPtr cUploadHandler::FindTaskByUploadCookie(DWORD id) const {
  const auto entry = m_uploadJobs.find(id);
  const UploadTaskPtr task = entry == m_uploadJobs.end() ? nullptr : entry->second.lock();
  // The state is checked as well as the list, so a record that its owner has moved to another
  // state, such as a paused one, is no longer changed by late callbacks.
  return task && task->m_nTaskState == TaskState::Uploading ? task : nullptr;
}

Bag cUploadHandler::MakeUploadRequest(const GroupFileTaskExt& task) const {
  std::array names = {task.m_strServerDns, task.m_strUploadIp};
  // The order is the order of the host list: normally the DNS name and then the IP, but the IP
  // first when m_bHasUploadInfo is set. The HTTPS domain is the DNS name in both cases.
  if (task.m_bHasUploadInfo) std::ranges::reverse(names);
  // A port of 0 in the record stands for the default, which depends on whether HTTPS is used. Both
  // hosts get the same port.
  const DWORD port = PortOrDefault(task.m_dwUploadPort, m_bSupportHttps);
  const Array hosts = Array::Create();
  for (const CZQStringW& name : names) {
    // An empty name is left out, so the list has two, one or no entries.
    if (!name.IsEmpty()) hosts.Append(Bag::Create().Set("bufHost", name).Set("dwPort", port));
  }
  return Bag::Create()
      .Set("u64FileSize", task.m_u64FileSize)
      .Set("dwTargetType", task.m_dwTargetType)
      .Set("dwTargetUin", task.m_dwTargetUin)
      .Set("bufFileKey", HexTextToBuffer(task.m_strCheckKey))
      .Set("bufFileHash", HexTextToBuffer(task.m_strFileHash))
      .Set("HostInfoArray", hosts)
      .Set("strHttpsDomain", task.m_strServerDns)
      .Set("bSupportHttps", m_bSupportHttps);
}

void cUploadHandler::TellListeners(ListenerEvent event, DWORD localId, const tagFileTask& task,
                                   const Bag& data) {
  // Adds the fields common to all events to the caller's bag, which must therefore exist even when
  // an event has nothing of its own; OnUploadComplete passes an empty one.
  data.Set("n64TaskId", int64_t{localId})
      .Set("n64LocalId", int64_t{localId})
      .Set("strLocalPath", task.m_strLocalPath)
      .Set("dwErrorCode", static_cast<DWORD>(task.m_nErrorCode))
      .Set("n64ComponentPointer", ComponentPointerOf(this));
  const CZQBSTR path(task.m_strLocalPath);
  // Goes through a copy, since a listener may add or remove listeners while it is being told. The
  // copy also holds a reference to each, and one removed during the round is still told this time.
  for (const auto& listener : std::vector(m_listeners)) {
    (listener.Get()->*event)(localId, path.Get(), data);
  }
}
