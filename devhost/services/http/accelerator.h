// The accelerated download service. Here it is plain HTTP.
#pragma once

#include "devhost/host.h"
#include "devhost/services/http/file_download.h"
#include "host/accelerated_download.h"

namespace devhost {

class HOST_API Accelerator : public Service<IXQDownloadService> {
 public:
  // The handles that StopTask was called with.
  std::vector<uint64_t> stopped;

  STDMETHODIMP StartTask(DWORD, DWORD, IZQData* request, IXQDownloadSink* sink,
                         uint64_t* handle) override;
  STDMETHODIMP StopTask(uint64_t handle) override;

 private:
  std::map<uint64_t, FileDownload> m_downloads;
};

}  // namespace devhost
