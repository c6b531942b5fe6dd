// Sinks: the small COM objects through which the host calls an owner that it must not keep alive.
//
//   struct CZQNetSendSink : Sink<IZQNetSendSink> {
//     SINK_EVENT(OnRecvReply, 2);
//     SINK_EVENT(OnTimeOut, 1);
//   };
//
//   SinkPtr<CZQNetSendSink> m_replySink;
//   m_replySink.Bind<&IZQNetSendSink::OnTimeOut>(this, &cTaskManager::OnTimeOut);
//
// An event answers what its handler does, E_NOTIMPL while it has none, and E_UNEXPECTED once the
// SinkPtr is gone. For the UI thread; only the reference count may be touched from others.
#pragma once

#include <memory>
#include <vector>

#include "atl/dispatch.h"
#include "atl/no_throw.h"
#include "frame/hostsdk/handler.h"
#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/relay.h"

// A sink's handlers, whatever its interface.
class SinkDelegates {
 public:
  template <auto Event, class Handler>
  void Set(Handler handler) {
    Store(&kKey<Event>, std::make_shared<Delegate<Event>>(std::move(handler)));
  }

  template <auto Event, class... Args>
  HRESULT Call(Args&... args) const {
    if (m_orphaned) return E_UNEXPECTED;
    // A copy, because the handler may unbind itself or end its owner.
    const std::shared_ptr<void> delegate = Find(&kKey<Event>);
    if (!delegate) return E_NOTIMPL;
    return NoThrow([&] { return (*static_cast<Delegate<Event>*>(delegate.get()))(args...); });
  }

  void Clear() { m_entries.clear(); }
  void Orphan();

 private:
  template <auto Event>
  using Delegate = std::function<typename MethodTraits<decltype(Event)>::Signature>;
  // Its address stands for the event.
  template <auto Event>
  static inline char kKey = 0;

  struct Entry {
    const void* key;
    std::shared_ptr<void> delegate;
  };

  void Store(const void* key, std::shared_ptr<void> delegate);
  std::shared_ptr<void> Find(const void* key) const;

  std::vector<Entry> m_entries;
  bool m_orphaned = false;
};

template <class EventInterface>
class Sink : public CComObjectRoot, public ATL::Implement<EventInterface> {
 public:
  using Interface = EventInterface;
  using Base = std::conditional_t<std::is_base_of_v<IDispatch, Interface>, IDispatch, IUnknown>;
  COM_MAP(Interface, Base);

  SinkDelegates& Delegates() { return m_delegates; }

 protected:
  template <auto Event, class... Args>
  HRESULT Dispatch(Args&&... args) {
    return m_delegates.Call<Event>(args...);
  }

 private:
  SinkDelegates m_delegates;
};

#define SINK_EVENT(Name, arity) RELAY_METHOD(Interface, Name, arity, Dispatch)

// The owner's end of a sink. Its destructor unbinds, unregisters and releases; declare it after the
// members that its handlers use.
template <class SinkClass>
class SinkPtr {
 public:
  using Interface = typename SinkClass::Interface;

  SinkPtr() = default;
  SinkPtr(const SinkPtr&) = delete;
  SinkPtr& operator=(const SinkPtr&) = delete;
  ~SinkPtr() {
    m_sink->Delegates().Orphan();
    Unregister();
  }

  // The handler may leave out trailing parameters, and may return nothing.
  template <auto Event, class Owner, class Method>
  void Bind(Owner* owner, Method method) {
    static_assert(std::is_base_of_v<typename MethodTraits<decltype(Event)>::Class, Interface>);
    m_sink->Delegates().template Set<Event>(BindHandler(owner, method));
  }
  void Clear() { m_sink->Delegates().Clear(); }

  // At the extension point of the sink's interface.
  bool Register(IZQData* options = nullptr) {
    Unregister();
    m_registered = RegisterSinkWithHost(__uuidof(Interface), options, Get());
    return m_registered;
  }
  void Unregister() {
    if (std::exchange(m_registered, false)) UnregisterSinkFromHost(__uuidof(Interface), Get());
  }

  Interface* Get() const { return m_sink; }
  operator Interface*() const { return Get(); }
  // For IZQComponent::GetExtension.
  HRESULT HandOut(IUnknown** out) const { return CComPtr<IUnknown>(Get()).CopyTo(out); }

 private:
  // A sink that the host forgets to release must not keep the DLL loaded.
  using CParamComObjectNoLock = ATL::CComObject<SinkClass, ATL::NoModuleLock>;

  const CComPtr<SinkClass> m_sink{new CParamComObjectNoLock};
  bool m_registered = false;
};
