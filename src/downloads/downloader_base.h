// The tasks, states and events of a downloader. A back end only starts and stops transfers, and
// reports on them by handle.
#pragma once

#include <map>

#include "downloads/downloader.h"
#include "frame/hostsdk/target_claim.h"

inline constexpr uint64_t kNoTransferHandle = UINT64_MAX;

struct TaskInfo : DownloadParam {
  using DownloadParam::DownloadParam;

  uint64_t m_u64Handle = kNoTransferHandle;  // Only a running task has one.
  uint64_t m_u64TaskId = kNoDownloadTask;
  DownloaderTaskState m_nState = DownloaderTaskState::Created;
  CComPtr<IDownloaderEvent> m_pEventSink;
  CZQStringW m_bstrUserData;
  TargetClaim m_claim;         // Of the save path, while the task lasts.
  TargetClaim m_workingClaim;  // Of the file that the transfer writes first, as long.

  // Under the root token.
  CZQStringW WorkingFile() const { return m_workingClaim.Path(); }
};

class CDownloaderBase : public CComObjectRoot, public IDownloader, public IProvideClassInfoImpl {
 public:
  COM_MAP(IDownloader, IProvideClassInfo);

  STDMETHODIMP_(DownloaderType) GetType() override { return m_nType; }
  STDMETHODIMP Init() override;
  STDMETHODIMP Uninit() override;
  STDMETHODIMP Download(LPCWSTR url, LPCWSTR referrer, LPCWSTR savePath, LPCWSTR cookie,
                        DWORD sizeLow, DWORD sizeHigh, IDownloaderEvent* sink,
                        uint64_t* id) override;
  STDMETHODIMP Cancel(uint64_t id) override;
  STDMETHODIMP Pause(uint64_t id) override;
  STDMETHODIMP Resume(uint64_t id) override;
  STDMETHODIMP SetTaskUserData(uint64_t id, LPCWSTR text) override;
  STDMETHODIMP GetTaskUserData(uint64_t id, BSTR* text) override;
  STDMETHODIMP_(const DownloadParam*) GetTaskInfo(uint64_t id) override { return FindTask(id); }
  STDMETHODIMP GetTempFileExt(BSTR* extension) override;
  STDMETHODIMP Reserved() override { return S_OK; }

 protected:
  CDownloaderBase(DownloaderType type, DWORD lastTaskId)
      : m_nType(type), m_nLastTaskId(lastTaskId) {}

  void FinalRelease() override;

  // Writes the handle only on success.
  virtual HRESULT DoCreateTask(const TaskInfo& task, uint64_t& handle) = 0;
  virtual void DoCancel(uint64_t handle) = 0;
  virtual HRESULT DoUninit() { return S_OK; }
  // Claims the task's working file, once for the task, from `proposed`: the save path with the
  // temporary file's extension. The cleanup after a failure deletes that file, and nothing else.
  virtual HRESULT TakeWorkingFile(TaskInfo& task, const CZQStringW& proposed) = 0;

  // For the back end. Each gives E_FAIL for a handle that no task has.
  HRESULT OnTaskConnecting(uint64_t handle);
  HRESULT OnTaskConnected(uint64_t handle);
  HRESULT OnTaskProgress(uint64_t handle, float percent, int speed);
  HRESULT OnTaskFinished(uint64_t handle, DWORD error);

  TaskInfo* FindTaskByHandle(uint64_t handle);

 private:
  enum class Files { Keep, Delete };

  TaskInfo* FindTask(uint64_t id);
  HRESULT AddTask(TaskInfo task, uint64_t& id);
  HRESULT CreateTask(TaskInfo& task);
  void DeleteTask(TaskInfo& task, Files files);
  void FireProgress(TaskInfo& task, float percent, int speed);
  // The sink may remove the task.
  template <class Event, class... Args>
  HRESULT Fire(const TaskInfo& task, Event event, Args... args);
  // Runs `work` on a task, if there is one, with this object held and exceptions stopped.
  template <class Work>
  HRESULT WithTask(TaskInfo* task, Work work);

  std::map<uint64_t, TaskInfo> m_mapTasks;
  std::map<uint64_t, uint64_t> m_mapHandles;  // To the ids of the running tasks.
  const DownloaderType m_nType;
  bool m_bInited = false;
  DWORD m_nLastTaskId;
};
