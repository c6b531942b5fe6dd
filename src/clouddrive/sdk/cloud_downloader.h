// Downloads through the cloud SDK, which writes the file itself, beside the target.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "clouddrive/sdk/sdk_interfaces.h"
#include "downloads/downloader.h"
#include "frame/hostsdk/sinks.h"
#include "frame/hostsdk/target_claim.h"

struct PxDownloadTask : DownloadParam {
  using DownloadParam::DownloadParam;

  CZQStringW m_strSdkTaskKey;  // A new one with each resume.
  uint64_t m_u64TaskId = kNoDownloadTask;
  CZQStringW m_strTaskTag;
  CComPtr<IDownloaderEvent> m_pEventSink;
  float m_fPercent = 0;
  DownloaderTaskState m_nState = DownloaderTaskState::Created;
  uint64_t m_u64SdkTotal = 0;  // The size that the SDK last gave; 0 for none.
  // Under the root token, each claimed while the task lasts: the target, the name that the SDK is
  // given, where it puts the whole file, and the partial file that it writes until then.
  TargetClaim m_claim;
  TargetClaim m_workingClaim;
  TargetClaim m_partialClaim;

  CZQStringW WorkingFile() const { return m_workingClaim.Path(); }
  CZQStringW PartialFile() const { return m_partialClaim.Path(); }
  // What the SDK writes, and may go on writing until it says that it has stopped.
  std::vector<TargetClaim> TakeWorkingClaims() {
    return {std::move(m_workingClaim), std::move(m_partialClaim)};
  }
  std::vector<TargetClaim> TakeClaims() {
    std::vector<TargetClaim> claims = TakeWorkingClaims();
    claims.push_back(std::move(m_claim));
    return claims;
  }
  void ReleaseClaims() { TakeClaims(); }
};

class CPxDownloaderBase : public CComObjectRoot, public IDownloader, public IProvideClassInfoImpl {
 public:
  COM_MAP(IDownloader, IProvideClassInfo);

  CPxDownloaderBase();

  STDMETHODIMP_(DownloaderType) GetType() override { return DownloaderType::Cloud; }
  STDMETHODIMP Init() override;
  STDMETHODIMP Uninit() override;
  STDMETHODIMP Download(LPCWSTR url, LPCWSTR referrer, LPCWSTR savePath, LPCWSTR cookie,
                        DWORD sizeLow, DWORD sizeHigh, IDownloaderEvent* sink,
                        uint64_t* id) override;
  STDMETHODIMP Cancel(uint64_t id) override;
  STDMETHODIMP Pause(uint64_t id) override;
  STDMETHODIMP Resume(uint64_t id) override;
  STDMETHODIMP SetTaskUserData(uint64_t, LPCWSTR) override { return S_OK; }
  STDMETHODIMP GetTaskUserData(uint64_t, BSTR*) override { return S_OK; }
  STDMETHODIMP_(const DownloadParam*) GetTaskInfo(uint64_t id) override { return FindTask(id); }
  STDMETHODIMP GetTempFileExt(BSTR* extension) override;
  STDMETHODIMP Reserved() override { return S_OK; }

 private:
  void FinalRelease() override { Uninit(); }
  PxDownloadTask* FindTask(uint64_t id);
  HRESULT AddTask(PxDownloadTask task, uint64_t& id);
  HRESULT BeginTransfer(PxDownloadTask& task, const CZQStringW& folder);
  HRESULT StartTransfer(PxDownloadTask& task, const CZQStringW& folder);
  void LetGo(const PxDownloadTask& task, std::vector<TargetClaim> claims,
             std::function<void()> cleanup);
  // What the task has written, by our record: also once the SDK has ended the task.
  static std::function<void()> DeletionOf(const PxDownloadTask& task);
  void DeleteFilesOf(const PxDownloadTask& task);
  // An error, or 0 once the whole file is the target.
  static DWORD MoveIntoPlace(const PxDownloadTask& task);
  // The sink may remove the task.
  template <class Event, class... Args>
  void Fire(const PxDownloadTask& task, Event event, Args... args);

  void OnAsyncCall(UINT id);
  HRESULT OnDownloadCancelled(LPCWSTR key);
  HRESULT OnDownloadProgress(LPCWSTR key, PXDownloadProgress progress);
  HRESULT OnDownloadFinish(LPCWSTR path, LPCWSTR key, DWORD error);

  CComPtr<IPXDownloadWrapper> m_wrapper;  // Null until Init has succeeded.
  std::map<uint64_t, PxDownloadTask> m_tasks;
  std::map<CZQStringW, uint64_t> m_idsByKey;
  DWORD m_lastTaskId = 0;
  // The SDK reports no connection, so the events for that follow each start from the loop.
  std::vector<PxDownloadTask> m_started;
  SinkPtr<CPXDownloaderEventSink> m_sdkSink;
  SinkPtr<CZQAsyncCallback> m_asyncSink;
};
