// The downloaders' face for COM clients, who create it by ProgID.
#pragma once

#include <map>

#include "atl/registrar.h"
#include "downloads/downloader.h"
#include "frame/hostsdk/component.h"

// Registered as free-threaded, but its calls are expected on the UI thread.
class CDownloadMgr : public ExtensionProvider, public IDispatchImpl<IDownloadMgr> {
 public:
  COM_MAP(IDownloadMgr, EXTENSION_PROVIDER_INTERFACES);

  static constexpr ATL::ClassRegistration kRegistration = {
      .description = L"CDownloadMgr Object",
      .progId = L"CDownloadMgr.CDownloadMgr",
      .threadingModel = L"free",
  };

  STDMETHODIMP Download(BOOL useHttp, LPCWSTR url, LPCWSTR savePath, LPCWSTR cookie, DWORD sizeLow,
                        DWORD sizeHigh, IDownloadMgrEvent* callback, DWORD* id) override;
  STDMETHODIMP Cancel(DWORD id) override;

  STDMETHODIMP Init() override;
  // The downloads go on; only their events end.
  STDMETHODIMP UnInit() override;
  STDMETHODIMP GetExtension(REFGUID, LPARAM, LPARAM, IUnknown**) override { return E_FAIL; }

 private:
  struct DownloadMgrTask {
    CComPtr<IDownloadMgrEvent> m_spCallback;
    CComPtr<IDownloader> m_spDownloader;
    DWORD m_dwClientId;
  };

  // A downloader that is made again counts its ids from the start again.
  using TaskKey = std::pair<IDownloader*, uint64_t>;

  void OnDownloadProgress(IDownloader* sender, uint64_t taskId, float percent, int speed);
  void OnDownloadComplete(IDownloader* sender, uint64_t taskId, DWORD error);
  void OnOtherEvent() {}
  // Those of a downloader that has been shut down, whose events will never come.
  void ForgetLostTasks();

  std::map<TaskKey, DownloadMgrTask> m_mapDownloaderTasks;
  std::map<DWORD, TaskKey> m_mapClientIds;
  DWORD m_dwNextTaskId = 1;
  SinkPtr<CDownloaderEventSink> m_spDownloaderSink;
};
