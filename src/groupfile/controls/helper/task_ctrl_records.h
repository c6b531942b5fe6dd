// Which control shows which transfer: by task, by remote path, and by a picture object's job.
#pragma once

#include <map>

#include "host/task_ctrl.h"

struct TaskCtrlRecord {
  DWORD dwGroupId = 0;
  DWORD dwTaskId = 0;  // 0 until the task is known.
  bool bIsInCombineMsg = false;
  CZQStringW strRemotePath = {};  // Only in a combined message, and for a picture's proxy.
  CComPtr<IGroupFileTaskCtrl> control = {};
};

// What GetCtrlInfo tells; a control that tells nothing reads as not combined.
struct TaskCtrlInfo {
  explicit TaskCtrlInfo(IGroupFileTaskCtrl& control);

  CZQStringW remotePath;
  bool inCombinedMessage;
};

// Each lookup gives null when nothing matches, and the oldest record when several do.
class TaskCtrlRecords {
 public:
  void AddTask(TaskCtrlRecord record);
  CComPtr<IGroupFileTaskCtrl> GetFileTaskInfoCtrl(DWORD dwGroupId, DWORD dwTaskId) const;
  // Among the controls that have a task, by the path that they tell now.
  CComPtr<IGroupFileTaskCtrl> FindTaskCtrlShowing(DWORD dwGroupId, const CZQStringW& path) const;

  void SetPathCtrl(const CZQStringW& path, DWORD dwGroupId, IGroupFileTaskCtrl* control);
  // "/102/x" also finds the control of "/102//x".
  CComPtr<IGroupFileTaskCtrl> FindCtrlByRemotePath(const CZQStringW& path) const;

  void SetJob(DWORD jobId, TaskCtrlRecord record);
  CComPtr<IGroupFileTaskCtrl> FindJobCtrl(DWORD jobId) const;
  // The jobs of the chat itself go with the chat.
  void RemoveCombinedJob(DWORD jobId);

  void RemoveEndedCombinedRecord(DWORD dwGroupId, DWORD dwTaskId);
  // Forgets the controls of the chat itself. Those of combined messages keep their tasks and jobs.
  void RemoveChat(DWORD dwGroupId);
  // Forgets all but the jobs in combined messages, and returns the controls of those.
  std::vector<CComPtr<IGroupFileTaskCtrl>> RemoveGroup(DWORD dwGroupId);

 private:
  struct TaskEntry : TaskCtrlRecord {
    uint64_t serial;
  };

  uint64_t m_nextSerial = 0;
  // By group and task id, so that an event finds its control at once however long the chat is.
  std::multimap<std::pair<DWORD, DWORD>, TaskEntry> m_tasks;
  std::map<CZQStringW, TaskCtrlRecord> m_paths;
  std::map<DWORD, TaskCtrlRecord> m_jobs;
};
