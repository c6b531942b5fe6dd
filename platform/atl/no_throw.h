// The wall between C++ exceptions and COM callers.
#pragma once

#include <windows.h>

#include <new>
#include <type_traits>

namespace ATL {

// Runs the body of an entry point. One that returns nothing gives S_OK.
template <class Body>
HRESULT NoThrow(Body&& body) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
      body();
      return S_OK;
    } else {
      return body();
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace ATL

using ATL::NoThrow;
