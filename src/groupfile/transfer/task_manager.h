// One group's transfer engine. It owns the task records and moves each one step on at every tick.
#pragma once

#include <vector>

#include "groupfile/transfer/upload_handler.h"

// For the UI thread. A record stays valid for as long as the engine lives.
class cTaskManager {
 public:
  cTaskManager();
  cTaskManager(const cTaskManager&) = delete;
  cTaskManager& operator=(const cTaskManager&) = delete;
  ~cTaskManager();

  // The owner is held only while the engine works, so that it outlives the engine's windows.
  void SetHandler(IUnknown* handler);
  void SetGroup(DWORD dwUin, DWORD dwGroupCode);
  void OnTick();
  void CloseDialogs();

  // True when at least one file was accepted.
  bool AddUploadTasks(DWORD dwUin, const std::vector<CZQStringW>& localPaths,
                      const UploadOptions& options);
  // Sends a file again that the server already knows. Null when it is refused.
  tagFileTask* ContinueUploadTask(const CZQStringW& remotePath, const CZQStringW& localPath,
                                  const CZQStringW& fileName, BusChoice fileType);
  // A remote path that is already downloading gives that task, unchanged.
  tagFileTask* AddNewDownLoadTask(DWORD dwUin, const CZQStringW& remotePath,
                                  const CZQStringW& localPath, uint64_t fileSize, DownloadType type,
                                  DWORD folderTaskId, const CZQStringW& folderPath,
                                  IZQData* extraData);
  tagFileTask* AddDownloadTaskSimple(DWORD dwUin, const CZQStringW& remotePath,
                                     const CZQStringW& localPath, uint64_t fileSize);
  // The answer comes as the event DeleteAnswer.
  HRESULT DeleteGroupFile(IZQData* request);

  // Each of these takes a null or ended task, and does nothing.
  void PauseTask(tagFileTask* task);
  void ResumeTask(tagFileTask* task);
  void RemoveTask(tagFileTask* task);

  void RetryUploadTask(tagFileTask* task);
  void RemoveTaskByFileId(const CZQStringW& fileId);
  void PauseAllTasks();
  void ResumeAllTasks();
  void RemoveAllDownloadTasks();

  tagFileTask* GetTaskById(DWORD taskId) const;
  // A listed download by its remote path, a listed upload by its local path.
  tagFileTask* GetTask(const CZQStringW& path, TaskType type) const;
  bool IsUploading(const CZQStringW& localPath) const;
  bool IsDownloading(const CZQStringW& remotePath) const;
  bool IsDownloadingFileName(const CZQStringW& fileName) const;
  bool IsTaskFinished(const tagFileTask* task) const;
  std::vector<tagFileTask*> GetAllTasks() const;
  std::vector<tagFileTask*> GetTaskList() const;  // The downloads, then the uploads.
  std::vector<tagFileTask*> GetFinishedTasks() const;
  void ForgetFinishedTask(DWORD taskId);
  size_t GetTaskCount() const;
};
