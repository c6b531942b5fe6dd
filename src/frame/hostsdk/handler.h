// How sinks, listeners and timers call the member function that handles an event.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>

#include "atl/com_object.h"

// Calls `handler` with as many of the leading arguments as it takes. One that returns nothing
// gives S_OK.
template <class Handler, class... Args>
HRESULT CallHandler(const Handler& handler, Args&&... args) {
  if constexpr (!std::is_invocable_v<const Handler&, Args...>) {
    static_assert(sizeof...(Args) > 0, "the handler's parameters do not fit the event's");
    const auto all = std::forward_as_tuple(args...);
    return [&]<size_t... Index>(std::index_sequence<Index...>) {
      return CallHandler(handler, std::get<Index>(all)...);
    }
    (std::make_index_sequence<sizeof...(Args) - (sizeof...(Args) > 0)>());
  } else if constexpr (std::is_void_v<std::invoke_result_t<const Handler&, Args...>>) {
    std::invoke(handler, args...);
    return S_OK;
  } else {
    return std::invoke(handler, args...);
  }
}

// A member function as a handler. An owner that is a COM object is held over each call, so it
// survives whatever happens while the handler shows a box. Once its last reference is gone it
// handles nothing more, not even a call that its own destructor sets off.
template <class Owner, class Method>
auto BindHandler(Owner* owner, Method method) {
  return [owner, method](auto&&... args) -> HRESULT {
    if (ATL::IsBeingDestroyed(owner)) return E_NOTIMPL;
    const auto hold = ATL::KeepAlive(owner);
    return CallHandler(method, owner, args...);
  };
}
