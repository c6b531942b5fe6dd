#include "downloads/downloaders_by_type.h"

#include "atl/module.h"
#include "host/plugin_classes.h"

namespace {

// One that cannot start is not kept, so that callers fall back on another and a later call retries.
HRESULT HandOut(CComPtr<IDownloader>& held, REFCLSID clsid, IDownloader** out) {
  if (!held) {
    const auto created = ATL::CAtlDllModule::Create<IDownloader>(clsid);
    if (!created || created->Init() != S_OK) return E_FAIL;
    held = created;
  }
  return held.CopyTo(out);
}

}  // namespace

STDMETHODIMP CDownloadManager::GetDownloader(DownloaderType type, IDownloader** downloader) {
  switch (type) {
    case DownloaderType::Accelerated:
      return HandOut(m_pXQDownloader, CLSID_CXQDownloaderImpl, downloader);
    case DownloaderType::Http:
      return HandOut(m_pHttpDownloader, CLSID_CHttpDownloaderImpl, downloader);
    case DownloaderType::Cloud:
      return HandOut(m_pCloudDownloader, CLSID_CPxDownloaderBase, downloader);
  }
  return S_OK;
}

STDMETHODIMP CDownloadManager::UnInit() {
  for (auto* held : {&m_pHttpDownloader, &m_pXQDownloader, &m_pCloudDownloader}) {
    if (const auto downloader = std::move(*held)) downloader->Uninit();
  }
  return S_OK;
}
