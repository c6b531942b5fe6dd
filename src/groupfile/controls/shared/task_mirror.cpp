/*
 * Sends a control's task events out through FanOut, marked with the key and source of the control
 * that speaks, and tells a receiver whether such an event comes from its counterpart. Send hands
 * on an event as it came, while SendTaskId builds one from the two ids.
 */
#include "groupfile/controls/shared/task_mirror.h"

#include "frame/hostsdk/fan_out.h"

namespace {

CZQStringW TraceOf(TaskCtrlEventSource source, LPCWSTR lastArguments) {
  const LPCWSTR speaker =
      source == TaskCtrlEventSource::NormalCtrl
          ? L"m_dwTime + m_dwRandom, GroupShareExt::TaskCtrlEventSource_NormalCtrl"
          : L"m_dwJobId, GroupShareExt::TaskCtrlEventSource_PicFileProxy";
  return CZQStringW::Format(L"OnGroupTaskCtrlEvent(%s, %s)", speaker, lastArguments);
}

}  // namespace

void TaskMirror::Send(IZQData* event, GroupShareEventType type) const {
  FanOut(TraceOf(source, L"pParam, dwEventType"), &IGroupShareExt::OnGroupTaskCtrlEvent, key,
         source, event, type);
}

void TaskMirror::SendTaskId(DWORD dwGroupId, DWORD dwTaskId) const {
  const Bag event = Bag::Create().Set("dwGroupId", dwGroupId).Set("dwTaskId", dwTaskId);
  if (!event) return;
  FanOut(TraceOf(source, L"pEventData, (DWORD)Util::GroupShare::EVENT_UPDATE_TASKID"),
         &IGroupShareExt::OnGroupTaskCtrlEvent, key, source, event,
         GroupShareEventType::UpdateTaskId);
}

bool TaskMirror::IsFromTwin(DWORD eventKey, TaskCtrlEventSource eventSource) const {
  // The twin's source always differs from the control's own, so an event that returns to its
  // sender is turned down although the key matches.
  const auto twin = source == TaskCtrlEventSource::NormalCtrl ? TaskCtrlEventSource::PicFileProxy
                                                              : TaskCtrlEventSource::NormalCtrl;
  return eventKey == key && eventSource == twin;
}
