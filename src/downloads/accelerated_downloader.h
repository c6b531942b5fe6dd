// Downloads through the host's accelerated service, which writes the file itself.
#pragma once

#include <vector>

#include "downloads/downloader_base.h"
#include "frame/hostsdk/sinks.h"
#include "host/accelerated_download.h"

struct CXQDownloadSink : Sink<IXQDownloadSink> {
  SINK_EVENT(OnDownloadPercent, 3);
  SINK_EVENT(OnDownloadComplete, 2);
};

class CXQDownloaderImpl : public CDownloaderBase {
 public:
  CXQDownloaderImpl();

 private:
  HRESULT DoCreateTask(const TaskInfo& task, uint64_t& handle) override;
  void DoCancel(uint64_t handle) override;
  HRESULT DoUninit() override;
  HRESULT TakeWorkingFile(TaskInfo& task, const CZQStringW& proposed) override;

  void OnAsyncCall(UINT id);
  void OnDownloadPercent(uint64_t handle, DWORD tenths, DWORD speed);
  void OnDownloadComplete(uint64_t handle, DWORD error);

  // The service reports no connection, so the events for that follow each start from the loop.
  std::vector<uint64_t> m_vecPendingConnect;
  // Those that the service has ended itself and must not be asked to stop.
  std::vector<uint64_t> m_vecFinished;
  SinkPtr<CZQAsyncCallback> m_pAsyncSink;
  SinkPtr<CXQDownloadSink> m_pDownloadSink;
};
