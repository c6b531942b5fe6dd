// The one place where downloaders are made: one of each type, on first demand.
#pragma once

#include "frame/hostsdk/component.h"
#include "host/downloads.h"

class CDownloadManager : public ExtensionProvider, public IDownloadManager {
 public:
  COM_MAP(EXTENSION_PROVIDER_INTERFACES, IDownloadManager);

  STDMETHODIMP GetDownloader(DownloaderType type, IDownloader** downloader) override;

  STDMETHODIMP UnInit() override;
  STDMETHODIMP GetExtension(REFGUID, LPARAM, LPARAM, IUnknown**) override { return E_NOINTERFACE; }

 private:
  CComPtr<IDownloader> m_pHttpDownloader;
  CComPtr<IDownloader> m_pXQDownloader;
  CComPtr<IDownloader> m_pCloudDownloader;
};
