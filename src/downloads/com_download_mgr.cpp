#include "downloads/com_download_mgr.h"

STDMETHODIMP CDownloadMgr::Init() {
  return NoThrow([this] {
    using Event = IDownloaderEvent;
    m_spDownloaderSink.Bind<&Event::OnDownloadProgress>(this, &CDownloadMgr::OnDownloadProgress);
    m_spDownloaderSink.Bind<&Event::OnDownloadComplete>(this, &CDownloadMgr::OnDownloadComplete);
    m_spDownloaderSink.Bind<&Event::OnDownloadConnecting>(this, &CDownloadMgr::OnOtherEvent);
    m_spDownloaderSink.Bind<&Event::OnDownloadConnected>(this, &CDownloadMgr::OnOtherEvent);
    m_spDownloaderSink.Bind<&Event::OnDownloadCancel>(this, &CDownloadMgr::OnOtherEvent);
    m_spDownloaderSink.Bind<&Event::OnDownloadPause>(this, &CDownloadMgr::OnOtherEvent);
    m_spDownloaderSink.Bind<&Event::OnDownloadResume>(this, &CDownloadMgr::OnOtherEvent);
  });
}

STDMETHODIMP CDownloadMgr::UnInit() {
  m_spDownloaderSink.Clear();
  m_mapDownloaderTasks.clear();
  m_mapClientIds.clear();
  return S_OK;
}

STDMETHODIMP CDownloadMgr::Download(BOOL useHttp, LPCWSTR url, LPCWSTR savePath, LPCWSTR cookie,
                                    DWORD sizeLow, DWORD sizeHigh, IDownloadMgrEvent* callback,
                                    DWORD* id) {
  const DWORD clientId = m_dwNextTaskId++;
  if (id) *id = clientId;
  return NoThrow([&] {
    const auto downloader =
        GetDownloader(useHttp ? DownloaderType::Http : DownloaderType::Accelerated);
    if (!downloader) return E_FAIL;
    uint64_t taskId = kNoDownloadTask;
    const HRESULT hr = downloader->Download(url, L"", savePath, cookie, sizeLow, sizeHigh,
                                            m_spDownloaderSink, &taskId);
    if (FAILED(hr)) return hr;
    ForgetLostTasks();
    const TaskKey key(downloader.Get(), taskId);
    m_mapDownloaderTasks.emplace(key, DownloadMgrTask{callback, downloader, clientId});
    m_mapClientIds.emplace(clientId, key);
    return S_OK;
  });
}

STDMETHODIMP CDownloadMgr::Cancel(DWORD id) {
  const auto known = m_mapClientIds.extract(id);
  if (!known) return S_OK;
  // A downloader made again may give a new task the key of one that is gone.
  const auto task = m_mapDownloaderTasks.find(known.mapped());
  if (task == m_mapDownloaderTasks.end() || task->second.m_dwClientId != id) return S_OK;
  const CComPtr<IDownloader> downloader = task->second.m_spDownloader;
  m_mapDownloaderTasks.erase(task);
  downloader->Cancel(known.mapped().second);
  return S_OK;
}

void CDownloadMgr::ForgetLostTasks() {
  std::erase_if(m_mapDownloaderTasks, [this](const auto& entry) {
    const auto& [key, task] = entry;
    const bool lost = !task.m_spDownloader->GetTaskInfo(key.second);
    if (lost) m_mapClientIds.erase(task.m_dwClientId);
    return lost;
  });
}

void CDownloadMgr::OnDownloadProgress(IDownloader* sender, uint64_t taskId, float percent,
                                      int speed) {
  const auto entry = m_mapDownloaderTasks.find({sender, taskId});
  if (entry == m_mapDownloaderTasks.end()) return;
  if (const auto callback = entry->second.m_spCallback) {
    callback->OnDownloadMgrProgress(entry->second.m_dwClientId, percent, speed);
  }
}

void CDownloadMgr::OnDownloadComplete(IDownloader* sender, uint64_t taskId, DWORD error) {
  const auto entry = m_mapDownloaderTasks.extract({sender, taskId});
  if (!entry) return;
  const DownloadMgrTask& task = entry.mapped();
  m_mapClientIds.erase(task.m_dwClientId);
  if (task.m_spCallback) task.m_spCallback->OnDownloadMgrComplete(task.m_dwClientId, error);
}
