// One host timer, as a member that stops itself.
//
//   Timer m_tickTimer{kTickTimerId, this, &GroupShareHandler::OnTick};
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/loop.h"

struct CZQTimerCallback : Sink<IZQTimerCallback> {
  SINK_EVENT(OnTimer, 1);
};

class Timer {
 public:
  template <class Owner, class Method>
  Timer(UINT id, Owner* owner, Method onTimer) : m_id(id) {
    m_sink.Bind<&IZQTimerCallback::OnTimer>(owner, onTimer);
  }
  ~Timer() { Erase(); }

  // Both start the timer afresh.
  void SetTimeout(UINT ms) {
    Erase();
    ZQTimer::SetTimeout(ms, m_sink, m_id);
  }
  void SetInterval(UINT ms) {
    Erase();
    ZQTimer::SetInterval(ms, m_sink, m_id);
  }
  void Erase() { ZQTimer::EraseTimerCallback(m_sink, m_id); }

 private:
  const UINT m_id;
  SinkPtr<CZQTimerCallback> m_sink;
};
