// Downloads through the host's HTTP client, into a temporary file beside the target.
#pragma once

#include "downloads/downloader_base.h"
#include "downloads/speed_info.h"
#include "host/http_client.h"

class CHttpDownloaderImpl : public CDownloaderBase, private CZQHttpDownloadSink {
 public:
  CHttpDownloaderImpl();

 private:
  HRESULT DoCreateTask(const TaskInfo& task, uint64_t& handle) override;
  void DoCancel(uint64_t handle) override;
  bool MayWriteInPlace() const override { return false; }

  void OnConnecting(CHttpClient* client, LPCWSTR) override { OnTaskConnecting(HandleOf(client)); }
  void OnConnected(CHttpClient* client) override { OnTaskConnected(HandleOf(client)); }
  void OnDownloadStart(CHttpClient* client, DWORD done, DWORD) override;
  void OnProgress(CHttpClient* client, DWORD done, DWORD total) override;
  void OnComplete(CHttpClient* client, DWORD error) override;
  void OnError(CHttpClient* client, DWORD error) override;

  uint64_t HandleOf(const CHttpClient* client) const;
  DWORD MoveToTarget(uint64_t handle);

  // Handles are counted, because a new client may get the address of one that is gone.
  uint64_t m_u64LastHandle = 0;
  std::map<uint64_t, std::shared_ptr<CHttpClient>> m_mapClients;
  std::map<uint64_t, SpeedInfo> m_mapSpeed;
};
