// Member functions as handlers of an element's events and messages. A handler may leave out
// trailing parameters. Both helpers let go of elements that are destroyed.
#pragma once

#include <map>

#include "frame/hostsdk/sink.h"
#include "host/ui.h"

struct CYKElementDestroyListener : Sink<IYKElementDestroyListener> {
  SINK_EVENT(OnYKElementDestroy, 1);
};

struct CYKEventListener : Sink<IYKEventListener> {
  SINK_EVENT(OnYKEvent, 3);
  SINK_EVENT(OnYKNameEvent, 3);
};

struct CYKMessageListener : Sink<IYKMessageListener> {
  SINK_EVENT(OnMessage, 6);
};

class CYKEventListenerHelper {
 public:
  CYKEventListenerHelper();
  ~CYKEventListenerHelper();

  // The handler takes (IZQData*). False when the element is null or raises no events.
  template <class Owner, class Method>
  bool Listen(IYKElement* element, YKEventId id, Owner* owner, Method method) {
    return Add(element, id, [handler = BindHandler(owner, method)](IYKElement*, IZQData* data) {
      handler(data);
    });
  }
  // The handler takes (IYKElement* source, IZQData*).
  template <class Owner, class Method>
  bool ListenWithSource(IYKElement* element, YKEventId id, Owner* owner, Method method) {
    return Add(element, id, BindHandler(owner, method));
  }

  void RemoveAll();

 private:
  using Handler = std::function<void(IYKElement*, IZQData*)>;

  struct Source {
    CComPtr<IYKElement> element;
    std::map<YKEventId, Handler> handlers;
  };

  bool Add(IYKElement* element, YKEventId id, Handler handler);
  void OnEvent(YKEventId id, IYKElement* source, IZQData* data);
  void OnNameEvent() {}
  void OnElementDestroy(IYKElement* element);
  void StopListening(IYKElement* element);

  std::map<IYKElement*, Source> m_sources;
  SinkPtr<CYKEventListener> m_eventSink;
  SinkPtr<CYKElementDestroyListener> m_destroySink;
};

// The destruction of one element that it listens to ends its listening to all.
class CYKMessageListenerHelper {
 public:
  CYKMessageListenerHelper();
  ~CYKMessageListenerHelper();

  // Hears the messages for the element and its descendants.
  HRESULT Listen(IYKElement* element);

  // The handler takes (YKMessage*, LPARAM, LPARAM, LPARAM).
  template <class Owner, class Method>
  void AddHandler(IYKElement* element, YKMessageId id, Owner* owner, Method method) {
    m_handlers[{element, id}] = BindHandler(owner, method);
  }

  void RemoveAll();

 private:
  using Handler = std::function<HRESULT(YKMessage*, LPARAM, LPARAM, LPARAM)>;

  HRESULT OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b, LPARAM c);

  std::map<std::pair<IYKElement*, YKMessageId>, Handler> m_handlers;
  std::vector<CComPtr<IYKElement>> m_elements;
  SinkPtr<CYKMessageListener> m_messageSink;
  SinkPtr<CYKElementDestroyListener> m_destroySink;
};
