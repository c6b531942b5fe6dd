#include "frame/hostsdk/ui/listeners.h"

// An element that is held here may hold the helper's owner. So each removal first takes the
// references out of the members, and lets go of them when the members are no longer needed.

CYKEventListenerHelper::CYKEventListenerHelper() {
  m_eventSink.Bind<&IYKEventListener::OnYKEvent>(this, &CYKEventListenerHelper::OnEvent);
  m_eventSink.Bind<&IYKEventListener::OnYKNameEvent>(this, &CYKEventListenerHelper::OnNameEvent);
  m_destroySink.Bind<&IYKElementDestroyListener::OnYKElementDestroy>(
      this, &CYKEventListenerHelper::OnElementDestroy);
}

CYKEventListenerHelper::~CYKEventListenerHelper() { RemoveAll(); }

void CYKEventListenerHelper::RemoveAll() {
  const auto sources = std::exchange(m_sources, {});
  for (const auto& [element, source] : sources) StopListening(element);
}

bool CYKEventListenerHelper::Add(IYKElement* element, YKEventId id, Handler handler) {
  const auto supporter = Query<IYKEventSupporter>(element);
  if (!supporter || FAILED(supporter->AddEventListener(id, m_eventSink))) return false;
  element->AddDestroyListener(m_destroySink);

  Source& source = m_sources[element];
  source.element = element;
  source.handlers[id] = std::move(handler);
  return true;
}

void CYKEventListenerHelper::OnEvent(YKEventId id, IYKElement* source, IZQData* data) {
  const auto known = m_sources.find(Query<IYKElement>(source));
  if (known == m_sources.end() || !known->second.handlers.contains(id)) return;
  const Handler handler = known->second.handlers[id];  // A copy: it may remove itself.
  handler(source, data);
}

void CYKEventListenerHelper::OnElementDestroy(IYKElement* element) {
  if (const auto source = m_sources.extract(element)) StopListening(element);
}

void CYKEventListenerHelper::StopListening(IYKElement* element) {
  element->RemoveDestroyListener(m_destroySink);
  if (const auto supporter = Query<IYKEventSupporter>(element)) {
    supporter->RemoveEventListener(m_eventSink);
  }
}

CYKMessageListenerHelper::CYKMessageListenerHelper() {
  m_messageSink.Bind<&IYKMessageListener::OnMessage>(this, &CYKMessageListenerHelper::OnMessage);
  m_destroySink.Bind<&IYKElementDestroyListener::OnYKElementDestroy>(
      this, &CYKMessageListenerHelper::RemoveAll);
}

CYKMessageListenerHelper::~CYKMessageListenerHelper() { RemoveAll(); }

HRESULT CYKMessageListenerHelper::Listen(IYKElement* element) {
  const auto supporter = Query<IYKMessageSupporter>(element);
  if (!supporter) return E_FAIL;
  element->AddDestroyListener(m_destroySink);
  m_elements.emplace_back(element);
  return supporter->AddMessageListener(m_messageSink);
}

void CYKMessageListenerHelper::RemoveAll() {
  const auto elements = std::exchange(m_elements, {});
  for (const auto& element : elements) {
    if (const auto supporter = Query<IYKMessageSupporter>(element)) {
      supporter->RemoveMessageListener(m_messageSink);
    }
    element->RemoveDestroyListener(m_destroySink);
  }
  m_handlers.clear();
}

HRESULT CYKMessageListenerHelper::OnMessage(IYKElement* element, YKMessage* message, LPARAM a,
                                            LPARAM b, LPARAM c) {
  const auto known = message ? m_handlers.find({element, message->id}) : m_handlers.end();
  if (known == m_handlers.end()) return S_OK;
  const Handler handler = known->second;  // A copy: it may remove itself.
  return handler(message, a, b, c);
}
