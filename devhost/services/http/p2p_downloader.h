// The disk page's downloader, over the HTTP client. It finds no peers.
#pragma once

#include "devhost/host.h"
#include "host/p2p_downloader.h"

namespace devhost {

class HOST_API P2PDownloader : public Service<IZQHttpP2PDownloader> {
 public:
  P2PDownloader();
  ~P2PDownloader() override;

  bool IsIdle() const { return m_tasks.empty(); }

  void Stop() override;

  STDMETHODIMP CreateTask(LPCWSTR source, DWORD, LPCWSTR savePath, DWORD* task) override;
  STDMETHODIMP SetSink(IZQHttpP2PDownloaderSink* sink) override { return Give(&m_sink, sink); }
  STDMETHODIMP SetEventMask(DWORD, DWORD) override { return S_OK; }
  STDMETHODIMP SetActive(BOOL) override { return S_OK; }
  STDMETHODIMP CancelTask(DWORD task) override;

 private:
  class Task;

  // A task is destroyed later, since this may run inside its client's callback.
  void Retire(DWORD task);

  CComPtr<IZQHttpP2PDownloaderSink> m_sink;
  std::map<DWORD, std::shared_ptr<Task>> m_tasks;
  DWORD m_lastHandle = 0;
};

}  // namespace devhost
