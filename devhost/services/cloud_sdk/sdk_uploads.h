// The cloud SDK's upload object. The cloud drive is a folder of the home, in which each file is
// named for its SHA-1; the loopback server hands the files out again.
#pragma once

#include "devhost/services/cloud_sdk/sdk_thread.h"
#include "host/cloud_sdk.h"
#include "host/strings.h"

namespace devhost {

class HOST_API SdkUploads : public SdkObject<IPXUploadSdk, IUploadNotify> {
 public:
  // The file cannot be read; its digests are not those given; it cannot be stored.
  enum Error { kNoError = 0, kUnreadable = -1, kMismatch = -2, kUnwritable = -3 };

  // What the page chose for an upload.
  struct Destination {
    CZQStringW server;
    int port;
    CZQStringW checkKey;
    CZQStringW fileId;
    CZQStringW extra;
    bool secure;

    bool operator==(const Destination&) const = default;
  };

  SdkUploads();

  // Where a stored file can be downloaded: "http://cloud.example/files/<sha>".
  static CZQStringW UrlOf(const CZQStringW& sha) { return L"http://cloud.example/files/" + sha; }
  // Whether a hash or an upload is under way.
  bool IsBusy() const;

  std::vector<Destination> destinations;
  int inits = 0;
  int shutdowns = 0;
  std::vector<CZQStringW> introduction;  // The texts of the last Init.

  STDMETHODIMP Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version,
                    LPCWSTR clientId, DWORD, DWORD) override;
  STDMETHODIMP UnInit() override;
  STDMETHODIMP Upload(uint64_t uin, LPCWSTR signKey, LPCWSTR checkKey, const LPCWSTR* shas,
                      int count, LPCWSTR server, LPCWSTR fileId, int port, BOOL secure,
                      LPCWSTR extra, LPARAM, LPARAM, LPARAM, BSTR* uploadKey) override;
  STDMETHODIMP StartUpload(LPCWSTR uploadKey) override;
  STDMETHODIMP CancelUpload(LPCWSTR uploadKey) override;
  STDMETHODIMP CalcSha(LPCWSTR signKey) override;
  STDMETHODIMP StopCalcSha(LPCWSTR signKey) override;

  void Stop() override;

 private:
  class Job;

  std::shared_ptr<Job> AddJob(const CZQStringW& key, const CZQStringW& signKey);
  std::shared_ptr<Job> FindJob(const CZQStringW& key) const;
  bool RemoveJob(const CZQStringW& key);
  void RemoveAllJobs();
  // On the thread, a piece of the file at a time.
  void HashStep(const std::shared_ptr<Job>& job);
  void UploadStep(const std::shared_ptr<Job>& job);

  bool m_ready = false;
  DWORD m_lastUpload = 0;
  mutable std::mutex m_lock;
  std::map<CZQStringW, std::shared_ptr<Job>> m_jobs;  // By sign key or upload key.
};

}  // namespace devhost
