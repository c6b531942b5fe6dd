// The cloud SDK's download object: plain HTTP, with its notifications on a thread of its own. It
// writes the name that it is given with ".pxdl" appended, and once it has all of the file it
// renames that to the name, over whatever is there.
#pragma once

#include "devhost/services/cloud_sdk/sdk_thread.h"
#include "devhost/services/http/file_download.h"
#include "host/cloud_sdk.h"

namespace devhost {

class HOST_API SdkDownloads : public SdkObject<IPXDownloadSdk, IDownloadNotify> {
 public:
  // The arguments of each Init.
  std::vector<std::vector<CZQStringW>> inits;

  STDMETHODIMP Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version, LPCWSTR device,
                    LPCWSTR clientId) override;
  STDMETHODIMP AddTask(uint64_t uin, uint64_t size, LPCWSTR name, LPCWSTR folder, LPCWSTR tag,
                       LPCWSTR url, LPCWSTR, LPCWSTR, LPCWSTR cookie, BSTR* key) override;
  STDMETHODIMP StartTask(LPCWSTR key) override;
  STDMETHODIMP StopTask(LPCWSTR key) override;
  // Only the partial file is the SDK's to delete.
  STDMETHODIMP DeleteTaskFiles(LPCWSTR folder, LPCWSTR name) override;

  void Stop() override;

 private:
  struct Task {
    FileDownload::Request request;
    FileDownload download;
  };

  std::map<CZQStringW, Task> m_tasks;
  DWORD m_lastTask = 0;
};

}  // namespace devhost
