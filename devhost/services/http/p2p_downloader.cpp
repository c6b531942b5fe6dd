/*
 * Runs each download as a Task with an HTTP client of its own and passes the client's events on to
 * the one sink, under the task's handle. Tasks that have started stay in m_tasks until they
 * complete, are cancelled or the service stops; all three go through Retire.
 */
#include "devhost/services/http/p2p_downloader.h"

#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/loop.h"
#include "host/http_client.h"

namespace devhost {

// Writes the save path itself, as the host's service does: what a failure leaves there is the
// caller's to clear.
class P2PDownloader::Task final : public CZQHttpDownloadSink {
 public:
  Task(DWORD handle, LPCWSTR savePath, IZQHttpP2PDownloaderSink* sink)
      : m_handle(handle), m_savePath(savePath), m_sink(sink) {
    m_client.SetUIInterface(this);
    m_client.SetEventMask(CHttpClient::kAllEvents);
  }

  bool Start(LPCWSTR source) {
    return m_client.Download(source, nullptr, FS::ConvertToPureFile(m_savePath), 0, nullptr);
  }
  void Cancel() { m_client.CancelDownload(); }

  void OnConnecting(CHttpClient*, LPCWSTR) override { m_sink->OnConnecting(m_handle); }
  void OnConnected(CHttpClient*) override { m_sink->OnConnected(m_handle); }
  void OnProgress(CHttpClient*, DWORD done, DWORD total) override {
    // An unknown total arrives as 0 and is not reported, as there is nothing to divide by. The
    // sink gets a fraction: 50 of 200 is 0.25.
    if (total != 0) m_sink->OnProgress(m_handle, static_cast<double>(done) / total, 0);
  }
  void OnError(CHttpClient* client, DWORD error) override { OnComplete(client, error); }
  void OnComplete(CHttpClient*, DWORD error) override {
    // Copies: the sink may run the loop, and that ends this task.
    const auto sink = m_sink;
    const CZQStringW savePath = m_savePath;
    // Retired before the sink hears of it, so a CancelTask for this handle from inside the sink
    // finds no task and fails.
    The<P2PDownloader>().Retire(m_handle);
    BOOL handled = FALSE;
    sink->OnComplete(m_handle, 0, savePath, error, &handled);
  }

 private:
  const DWORD m_handle;
  const CZQStringW m_savePath;
  const CComPtr<IZQHttpP2PDownloaderSink> m_sink;
  CHttpClient m_client;
};

P2PDownloader::P2PDownloader() = default;

P2PDownloader::~P2PDownloader() = default;

void P2PDownloader::Stop() {
  while (!m_tasks.empty()) Retire(m_tasks.begin()->first);
}

STDMETHODIMP P2PDownloader::CreateTask(LPCWSTR source, DWORD, LPCWSTR savePath, DWORD* handle) {
  if (!m_sink || Fails("p2p.create")) return E_FAIL;
  const auto task = std::make_shared<Task>(++m_lastHandle, savePath, m_sink);
  if (!task->Start(source)) return E_FAIL;
  // Kept only once started; a task that fails to start is destroyed on return, and its handle is
  // not used again.
  m_tasks[m_lastHandle] = task;
  return Give(handle, m_lastHandle);
}

STDMETHODIMP P2PDownloader::CancelTask(DWORD task) {
  if (!m_tasks.contains(task) || Fails("p2p.cancel")) return E_FAIL;
  Retire(task);
  return S_OK;
}

// The handle must be in m_tasks. The empty function posted to the loop holds a reference, which
// keeps the task alive until the loop lets go of it.
void P2PDownloader::Retire(DWORD handle) {
  const auto task = m_tasks.extract(handle).mapped();
  task->Cancel();
  The<Loop>().Post([task] {});
}

}  // namespace devhost
