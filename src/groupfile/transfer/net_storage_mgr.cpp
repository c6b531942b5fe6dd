#include "groupfile/transfer/net_storage_mgr.h"

#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/log.h"
#include "host/file_system.h"

namespace {

constexpr wchar_t kLogTag[] = L"NetStorage";
// The scan's and the upload's.
constexpr DWORD kEndsPerFile = 2;

void SetServer(GroupFileTaskExt& task, const Bag& parameters) {
  task.m_strServerDns = parameters.GetString("strServer");
  task.m_dwUploadPort = parameters.GetDWord("nPort");
  task.m_strCheckKey = parameters.GetString("strServerKey");
  task.m_strFileHash = task.m_strSha;
  task.m_strFileIndex = parameters.GetString("strFileIndex");
  task.m_dwTargetType = parameters.GetDWord("dwTargetType");
  task.m_dwTargetUin = parameters.GetDWord("dwTargetUin");
}

}  // namespace

CNetStorageMgr::CNetStorageMgr() {
  m_extensionSink.Bind<&INetStorageExt::ScanFile>(this, &CNetStorageMgr::ScanFile);
  m_extensionSink.Bind<&INetStorageExt::StopScanFile>(this, &CNetStorageMgr::StopScanFile);
  m_extensionSink.Bind<&INetStorageExt::UploadFile>(this, &CNetStorageMgr::UploadFile);
  m_extensionSink.Bind<&INetStorageExt::StopUploadFile>(this, &CNetStorageMgr::StopUploadFile);
  m_eventSink.Bind<&INetStorageEvent::OnScanProgress>(this, &CNetStorageMgr::OnScanProgress);
  m_eventSink.Bind<&INetStorageEvent::OnScanEnd>(this, &CNetStorageMgr::OnScanEnd);
  m_eventSink.Bind<&INetStorageEvent::OnUploadProgress>(this, &CNetStorageMgr::OnUploadProgress);
  m_eventSink.Bind<&INetStorageEvent::OnUploadEnd>(this, &CNetStorageMgr::OnUploadEnd);
  m_uploadHandler->AddListener(m_eventSink);
}

CNetStorageMgr::~CNetStorageMgr() { m_uploadHandler->RemoveListener(m_eventSink); }

STDMETHODIMP CNetStorageMgr::GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) {
  return point == IID_INetStorageExt ? m_extensionSink.HandOut(sink) : E_NOTIMPL;
}

HRESULT CNetStorageMgr::ScanFile(LPCWSTR path, const Bag& parameters, const Bag& result) {
  const CZQStringW localPath = FS::ConvertToPureFile(path);
  UploadTaskPtr task;
  m_uploadHandler->ScanFile(localPath, task);
  // No event would ever come for a scan that did not start.
  if (!task || task->m_nTaskState == TaskState::PreparationFailed) return E_FAIL;
  task->m_dwBusChoice = BusChoice::Standard;
  task->m_strFileName = Util::FS::GetFileName(localPath);

  NetStorageTaskEntry& entry = m_mapUploadTask[localPath];
  entry = {task, parameters.GetGuid("guidAppId"), path, entry.count + kEndsPerFile};
  result.Set("n64TaskId", int64_t{task->m_dwHashCookie});
  return S_OK;
}

HRESULT CNetStorageMgr::StopScanFile(LPCWSTR path) {
  const CZQStringW localPath = FS::ConvertToPureFile(path);
  if (!m_mapUploadTask.contains(localPath)) return E_FAIL;
  m_uploadHandler->StopScanFile(localPath);
  CountDown(localPath);
  return S_OK;
}

HRESULT CNetStorageMgr::UploadFile(LPCWSTR path, const Bag& parameters, const Bag& result) {
  LogError(kLogTag, L"%s", L"CNetStorageMgr::UploadFile");
  const CZQStringW localPath = FS::ConvertToPureFile(path);
  if (!m_mapUploadTask.contains(localPath)) return E_FAIL;
  const UploadTaskPtr task = m_mapUploadTask.at(localPath).task;
  if (parameters) SetServer(*task, parameters);

  const HRESULT hr = m_uploadHandler->UploadFile(localPath);
  LogError(kLogTag,
           L"CNetStorageMgr::UploadFile server[%s] port[%u] index[%s] localID[%u] hr[0x%x]",
           task->m_strServerDns, task->m_dwUploadPort, task->m_strFileIndex,
           task->m_dwUploadLocalId, hr);
  result.Set("n64TaskId", int64_t{task->m_dwUploadLocalId});
  return hr;
}

void CNetStorageMgr::StopUploadFile(LPCWSTR path) {
  const CZQStringW localPath = FS::ConvertToPureFile(path);
  if (!m_mapUploadTask.contains(localPath)) return;
  m_uploadHandler->StopUploadFile(localPath);
  CountDown(localPath);
}

HRESULT CNetStorageMgr::OnScanProgress(int64_t localId, LPCWSTR localPath, const Bag& data) {
  return Relay(L"OnScanProgress", &INetStorageEvent::OnScanProgress, localId, localPath, data);
}

HRESULT CNetStorageMgr::OnScanEnd(int64_t localId, LPCWSTR localPath, const Bag& data) {
  const HRESULT hr = Relay(L"OnScanEnd", &INetStorageEvent::OnScanEnd, localId, localPath, data);
  if (SUCCEEDED(hr)) CountDown(localPath);
  return hr;
}

HRESULT CNetStorageMgr::OnUploadProgress(int64_t localId, LPCWSTR localPath, const Bag& data) {
  return Relay(L"OnUploadProgress", &INetStorageEvent::OnUploadProgress, localId, localPath, data);
}

HRESULT CNetStorageMgr::OnUploadEnd(int64_t localId, LPCWSTR localPath, const Bag& data) {
  if (const auto entry = m_mapUploadTask.find(localPath); entry != m_mapUploadTask.end()) {
    data.Set("strFileIndex", entry->second.task->m_strFileIndex);
  }
  const HRESULT hr =
      Relay(L"OnUploadEnd", &INetStorageEvent::OnUploadEnd, localId, localPath, data);
  if (SUCCEEDED(hr)) CountDown(localPath);
  return hr;
}

HRESULT CNetStorageMgr::Relay(std::wstring_view name, Event event, int64_t localId,
                              const CZQStringW& localPath, const Bag& data) {
  const bool isOwn = data.GetInt64("n64ComponentPointer") == ComponentPointerOf(m_uploadHandler);
  if (!isOwn || !m_mapUploadTask.contains(localPath)) return E_FAIL;
  // A copy: a listener may stop the file.
  const NetStorageTaskEntry entry = m_mapUploadTask.at(localPath);
  data.Set("guidAppId", entry.guidAppId);
  FanOut(name + CZQStringW(L"( n64LocalId, m_mapUploadTask[strLocalPath].bsMivoFSPath, pParam )"),
         event, localId, CZQBSTR(entry.bsMivoFSPath).Get(), data);
  return S_OK;
}

void CNetStorageMgr::CountDown(const CZQStringW& localPath) {
  const auto entry = m_mapUploadTask.find(localPath);
  if (entry != m_mapUploadTask.end() && --entry->second.count == 0) m_mapUploadTask.erase(entry);
}
