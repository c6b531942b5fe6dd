// What the wrappers of the SDK's download and upload objects share.
#pragma once

#include <mutex>

#include "clouddrive/sdk/sdk_interfaces.h"

template <class Wrapper, class Sdk, class Notify, class EventSink>
class SdkWrapper : public CComObjectRoot,
                   public IDispatchImpl<Wrapper>,
                   public IDispatchImpl<Notify>,
                   public IProvideClassInfoImpl {
 public:
  COM_MAP(Wrapper, ATL::Via<IDispatch, Wrapper>, Notify, IProvideClassInfo);

  // Null while it is not loaded.
  static Sdk* SdkObject() { return s_sdk; }

  STDMETHODIMP SetEventSink(EventSink* sink) override {
    const std::scoped_lock lock(m_lock);
    m_sink = sink;
    return S_OK;
  }

 protected:
  template <auto Method, class... Args>
  static HRESULT Pass(Args... args) {
    return s_sdk ? (s_sdk.Get()->*Method)(args...) : E_FAIL;
  }

  // On the SDK's threads.
  template <auto Event, class... Args>
  HRESULT Forward(Args... args) {
    if (const auto sink = CurrentSink()) (sink.Get()->*Event)(args...);
    return S_OK;
  }

  // One for the process, shared by all wrappers. For the UI thread.
  static inline CComPtr<Sdk> s_sdk;

 private:
  CComPtr<EventSink> CurrentSink() {
    const std::scoped_lock lock(m_lock);
    return m_sink;
  }

  std::mutex m_lock;
  CComPtr<EventSink> m_sink;
};
