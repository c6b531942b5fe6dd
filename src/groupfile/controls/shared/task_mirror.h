// A picture message can have two controls, the plain one and the picture object's proxy. They keep
// in step by passing their task's events to whichever control of the other kind has the same key.
#pragma once

#include "groupfile/controls/shared/task_ctrl_base.h"
#include "host/group_share.h"

struct TaskMirror {
  void Send(IZQData* event, GroupShareEventType type) const;
  void SendTaskId(DWORD dwGroupId, DWORD dwTaskId) const;
  // A control's own events come back to it too.
  bool IsFromTwin(DWORD eventKey, TaskCtrlEventSource eventSource) const;

  TaskCtrlEventSource source;
  DWORD key;
};

template <class I>
class MirroredTaskCtrl : public TaskCtrlBase<I> {
 public:
  STDMETHODIMP FireTaskCtrlEvent(IZQData* pParam, GroupShareEventType dwEventType) override {
    if (!pParam) return E_FAIL;
    const auto hold = this->KeepAlive();
    return NoThrow([&] {
      Mirror().Send(pParam, dwEventType);
      return OnEventChange(pParam, dwEventType);
    });
  }

  STDMETHODIMP UpdateTaskId(DWORD dwGroupId, DWORD dwTaskId) override {
    this->m_dwGroupId = dwGroupId;
    this->m_dwTaskId = dwTaskId;
    return NoThrow([&] { Mirror().SendTaskId(dwGroupId, dwTaskId); });
  }

 protected:
  virtual TaskMirror Mirror() const = 0;
  // Applies a task event to this control alone.
  virtual HRESULT OnEventChange(const Bag& event, GroupShareEventType type) = 0;

  // For the derived class to bind to its group-share sink.
  HRESULT OnGroupTaskCtrlEvent(DWORD key, TaskCtrlEventSource source, const Bag& event,
                               GroupShareEventType type) {
    if (!Mirror().IsFromTwin(key, source)) return S_FALSE;
    if (type != GroupShareEventType::UpdateTaskId) {
      OnEventChange(event, type);
      return S_OK;
    }
    if (!event) return E_FAIL;
    this->m_dwGroupId = event.GetDWord("dwGroupId");
    this->m_dwTaskId = event.GetDWord("dwTaskId");
    return S_OK;
  }
};
