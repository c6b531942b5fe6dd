// What the host's download services share: a file fetched under a temporary name, then renamed.
#pragma once

#include <functional>

#include "host/http_client.h"

namespace devhost {

// Destroying it stops the transfer and leaves the temporary file, from which a later one goes on.
class HOST_API FileDownload : private CZQHttpDownloadSink {
 public:
  struct Request {
    CZQStringW url;
    CZQStringW target;
    CZQStringW temporary;
    CZQStringW cookie = {};
    CZQStringW referrer = {};
  };

  // Both run on the main loop and may destroy the download. The speed is in bytes a second.
  std::function<void(uint64_t done, uint64_t total, DWORD speed)> onProgress;
  std::function<void(DWORD error)> onEnd;

  // False when the request is refused.
  bool Start(const Request& request);

 private:
  void OnDownloadStart(CHttpClient*, DWORD done, DWORD) override;
  void OnProgress(CHttpClient*, DWORD done, DWORD total) override;
  void OnComplete(CHttpClient*, DWORD error) override;
  void OnError(CHttpClient* client, DWORD error) override { OnComplete(client, error); }

  Request m_request;
  DWORD m_doneAtStart = 0;
  uint64_t m_startTime = 0;
  CHttpClient m_client;
};

}  // namespace devhost
