#include "groupfile/controls/helper/task_ctrl_records.h"

#include "frame/hostsdk/groupshare/remote_path.h"

// A control that is released may call out, and so back in here: each is let go only once the
// containers are in order again.

namespace {

template <class Map, class Key>
CComPtr<IGroupFileTaskCtrl> ControlAt(const Map& records, const Key& key) {
  const auto first = records.lower_bound(key);
  return first != records.end() && first->first == key ? first->second.control : nullptr;
}

template <class Map, class Predicate>
void RemoveIf(Map& records, Predicate matches) {
  Map removed;
  for (auto entry = records.begin(); entry != records.end();) {
    const auto current = entry++;
    if (matches(current->second)) removed.insert(records.extract(current));
  }
}

}  // namespace

TaskCtrlInfo::TaskCtrlInfo(IGroupFileTaskCtrl& control) {
  Bag info;
  control.GetCtrlInfo(info.Put());
  remotePath = info.GetString("remotePath");
  inCombinedMessage = info.GetBool("bIsInCombineMsg");
}

void TaskCtrlRecords::AddTask(TaskCtrlRecord record) {
  const std::pair key(record.dwGroupId, record.dwTaskId);
  m_tasks.emplace(key, TaskEntry{std::move(record), m_nextSerial++});
}

CComPtr<IGroupFileTaskCtrl> TaskCtrlRecords::GetFileTaskInfoCtrl(DWORD dwGroupId,
                                                                 DWORD dwTaskId) const {
  return ControlAt(m_tasks, std::pair(dwGroupId, dwTaskId));
}

CComPtr<IGroupFileTaskCtrl> TaskCtrlRecords::FindTaskCtrlShowing(DWORD dwGroupId,
                                                                 const CZQStringW& path) const {
  const TaskEntry* oldest = nullptr;
  for (const auto& [key, entry] : m_tasks) {
    if (entry.dwGroupId != dwGroupId || (oldest && oldest->serial < entry.serial)) continue;
    if (TaskCtrlInfo(*entry.control).remotePath == path) oldest = &entry;
  }
  return oldest ? oldest->control : nullptr;
}

void TaskCtrlRecords::SetPathCtrl(const CZQStringW& path, DWORD dwGroupId,
                                  IGroupFileTaskCtrl* control) {
  TaskCtrlRecord record{.dwGroupId = dwGroupId, .control = control};
  std::swap(m_paths[path], record);
}

CComPtr<IGroupFileTaskCtrl> TaskCtrlRecords::FindCtrlByRemotePath(const CZQStringW& path) const {
  const auto control = ControlAt(m_paths, path);
  return control ? control : ControlAt(m_paths, NormaliseRemotePath(path));
}

void TaskCtrlRecords::SetJob(DWORD jobId, TaskCtrlRecord record) {
  std::swap(m_jobs[jobId], record);
}

CComPtr<IGroupFileTaskCtrl> TaskCtrlRecords::FindJobCtrl(DWORD jobId) const {
  return ControlAt(m_jobs, jobId);
}

void TaskCtrlRecords::RemoveCombinedJob(DWORD jobId) {
  const auto job = m_jobs.find(jobId);
  if (job != m_jobs.end() && job->second.bIsInCombineMsg) m_jobs.extract(job);
}

void TaskCtrlRecords::RemoveEndedCombinedRecord(DWORD dwGroupId, DWORD dwTaskId) {
  const auto [first, last] = m_tasks.equal_range({dwGroupId, dwTaskId});
  const auto combined =
      std::find_if(first, last, [](const auto& entry) { return entry.second.bIsInCombineMsg; });
  if (combined == last) return;
  const auto removed = m_tasks.extract(combined);
  const CZQStringW& path = removed.mapped().strRemotePath;
  if (!path.IsEmpty()) m_paths.extract(path);
}

void TaskCtrlRecords::RemoveChat(DWORD dwGroupId) {
  const auto inChat = [dwGroupId](const TaskCtrlRecord& record) {
    return record.dwGroupId == dwGroupId && !record.bIsInCombineMsg;
  };
  RemoveIf(m_tasks, inChat);
  RemoveIf(m_paths, inChat);  // No entry there is marked as combined.
  RemoveIf(m_jobs, inChat);
}

std::vector<CComPtr<IGroupFileTaskCtrl>> TaskCtrlRecords::RemoveGroup(DWORD dwGroupId) {
  RemoveChat(dwGroupId);
  RemoveIf(m_tasks, [&](const TaskCtrlRecord& record) { return record.dwGroupId == dwGroupId; });
  std::vector<CComPtr<IGroupFileTaskCtrl>> staying;
  for (const auto& [jobId, record] : m_jobs) {
    if (record.dwGroupId == dwGroupId) staying.push_back(record.control);
  }
  return staying;
}
