#include "devhost/services/http/accelerator.h"

#include "devhost/libs/faults.h"
#include "host/bag.h"

namespace devhost {

STDMETHODIMP Accelerator::StartTask(DWORD, DWORD, IZQData* request, IXQDownloadSink* sink,
                                    uint64_t* handle) {
  if (!sink || Fails("accelerator.start")) return E_FAIL;
  // A handle that has ended may be handed out again.
  uint64_t id = 1;
  while (m_downloads.contains(id)) ++id;
  FileDownload& download = m_downloads[id];
  download.onProgress = [id, held = CComPtr(sink)](uint64_t done, uint64_t total, DWORD speed) {
    held->OnDownloadPercent(id, static_cast<DWORD>(total ? done * 1000 / total : 0), speed);
  };
  download.onEnd = [this, id, held = CComPtr(sink)](DWORD error) {
    m_downloads.erase(id);
    held->OnDownloadComplete(id, error);
  };

  const Bag fields = request;
  const CZQStringW target = fields.GetString("strFileName");
  if (download.Start({fields.GetString("strUrl"), target, target + L".tdl",
                      fields.GetString("strCookie"), fields.GetString("strReferer")})) {
    return Give(handle, id);
  }
  m_downloads.erase(id);
  return E_FAIL;
}

STDMETHODIMP Accelerator::StopTask(uint64_t handle) {
  stopped.push_back(handle);
  return m_downloads.erase(handle) > 0 ? S_OK : E_INVALIDARG;
}

}  // namespace devhost
