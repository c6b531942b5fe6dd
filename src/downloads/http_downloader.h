// Downloads through the host's HTTP client, into a temporary file beside the target.
#pragma once

#include <optional>
#include <vector>

#include "downloads/downloader_base.h"
#include "downloads/speed_info.h"
#include "host/http_client.h"

class CHttpDownloaderImpl : public CDownloaderBase, private CZQHttpDownloadSink {
 public:
  CHttpDownloaderImpl();

 private:
  // What the finished file must measure: the request's size, whole, or else the server's total,
  // of which the client tells only the low 32 bits. 0 when neither is known.
  struct ExpectedSize {
    bool AgreesWith(uint64_t fileSize) const;
    // A total of 0 is none, and shows nothing.
    bool AgreesWithTotal(DWORD clientTotal) const;

    uint64_t size = 0;
    bool fromRequest = false;
  };

  struct Transfer {
    std::shared_ptr<CHttpClient> client;
    SpeedInfo speed;
    ExpectedSize expected;
    bool startedOver = false;
  };

  // Marks a client as inside a call to this sink, which it may not be destroyed in. Holds the
  // downloader too, whose last other holder may let go during the call.
  class InCall {
   public:
    InCall(CHttpDownloaderImpl& owner, const CHttpClient* client);
    InCall(const InCall&) = delete;
    InCall& operator=(const InCall&) = delete;
    ~InCall() { m_owner.m_calling.pop_back(); }

   private:
    CHttpDownloaderImpl& m_owner;
    const CComPtr<IUnknown> m_hold = m_owner.KeepAlive();
  };

  HRESULT DoCreateTask(const TaskInfo& task, uint64_t& handle) override;
  void DoCancel(uint64_t handle) override;
  HRESULT TakeWorkingFile(TaskInfo& task, const CZQStringW& proposed) override;

  void OnConnecting(CHttpClient* client, LPCWSTR) override;
  void OnConnected(CHttpClient* client) override;
  void OnDownloadStart(CHttpClient* client, DWORD done, DWORD total) override;
  void OnProgress(CHttpClient* client, DWORD done, DWORD total) override;
  void OnComplete(CHttpClient* client, DWORD error) override;
  void OnError(CHttpClient* client, DWORD error) override;

  // Nothing when the client refuses the request.
  std::optional<Transfer> BeginTransfer(const TaskInfo& task);
  std::shared_ptr<CHttpClient> StartClient(const TaskInfo& task);
  uint64_t HandleOf(const CHttpClient* client) const;
  void TakeTotal(uint64_t handle, Transfer& transfer, DWORD total);
  void StartOver(uint64_t handle, Transfer& transfer);
  DWORD MoveToTarget(uint64_t handle, const Transfer& transfer);
  // Stops a client; it goes once no call of it is under way.
  void Retire(std::shared_ptr<CHttpClient> client);
  void DestroyRetired();

  // Handles are counted, because a new client may get the address of one that is gone.
  uint64_t m_u64LastHandle = 0;
  std::map<uint64_t, Transfer> m_mapTransfers;
  std::vector<const CHttpClient*> m_calling;
  std::vector<std::shared_ptr<CHttpClient>> m_retired;  // Kept while nothing can be posted.
};
