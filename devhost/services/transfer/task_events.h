// The task events that the plug-in sends through the host's group-share library.
#pragma once

#include "devhost/host.h"
#include "host/file_task.h"

namespace devhost {

struct TaskEvent {
  DWORD groupUin;
  GroupShareEventType type;
  Bag data;

  DWORD TaskId() const { return data.GetDWord("taskId"); }
  TaskState State() const { return data.GetEnum<TaskState>("taskState"); }
  bool IsEnd() const {
    return type == GroupShareEventType::TaskComplete || type == GroupShareEventType::TaskAbort;
  }
};

class HOST_API TaskEvents : public Service<> {
 public:
  // The bags of those in `history` that are of a type.
  std::vector<Bag> OfType(GroupShareEventType type) const;

  // Every event but a StateChange that repeats its task's state, as one does at each tick.
  std::vector<TaskEvent> history;
  // Hears them all, before the extensions do.
  std::function<void(const TaskEvent&)> onEvent;

  void Raise(const TaskEvent& event);
  void Stop() override { onEvent = nullptr; }

 private:
  std::map<DWORD, TaskState> m_lastChange;
};

}  // namespace devhost
