// Changing a task's state. A listener may end a task inside any event, and an ended task stays so.
#pragma once

#include "host/file_task.h"

inline bool IsEnded(const tagFileTask& task) {
  return Util::GroupShare::IsTaskEnded(task.m_nTaskState);
}

inline bool IsDownload(const tagFileTask& task) { return task.m_nTaskType == TaskType::Download; }

inline void EnterState(tagFileTask& task, TaskState state) {
  if (!IsEnded(task)) task.m_nTaskState = state;
}

inline void SetFailure(tagFileTask& task, TaskErrorDetail detail) {
  constexpr int32_t kDetailsPerType = 100;
  task.m_nErrorType = static_cast<TaskErrorType>(static_cast<int32_t>(detail) / kDetailsPerType);
  task.m_nErrorDetail = detail;
}

inline void FailTask(tagFileTask& task, TaskState state, TaskErrorDetail detail) {
  if (IsEnded(task)) return;
  task.m_nTaskState = state;
  SetFailure(task, detail);
}

// The plug-in's own codes in the transfer-error table.
inline constexpr int32_t kErrorTimedOut = 22000;
inline constexpr int32_t kErrorTooLarge = 22001;
inline constexpr int32_t kErrorEmptyFile = 22002;

// The flag with which a verdict condemns its file.
inline constexpr int32_t kSecurityFlagDangerous = 1;
