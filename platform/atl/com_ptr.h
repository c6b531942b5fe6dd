// The owner of one COM reference.
#pragma once

#include <objbase.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace ATL {

// Sets the top bit of a pointer that has been given up, so that a late use faults at once instead
// of reaching a freed object.
template <class T>
void MarkReleased(T*& pointer) {
  constexpr uintptr_t kMark = uintptr_t{1} << (std::numeric_limits<uintptr_t>::digits - 1);
  // Volatile, or the compiler drops a store that a destructor makes.
  *static_cast<T* volatile*>(&pointer) =
      reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(pointer) | kMark);
}

template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  template <class U>
  requires std::convertible_to<U*, T*> CComPtr(const CComPtr<U>& other) : CComPtr(other.Get()) {}
  CComPtr(const CComPtr& other) : CComPtr(other.m_object) {}
  CComPtr(CComPtr&& other) noexcept : m_object(other.Detach()) {}
  ~CComPtr() {
    Reset();
    MarkReleased(m_object);
  }

  // The old object is released last, so its destructor already sees the new value.
  CComPtr& operator=(CComPtr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }

  // Takes over a reference that the caller holds.
  static CComPtr Adopt(T* object) {
    CComPtr owner;
    owner.m_object = object;
    return owner;
  }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  operator T*() const { return m_object; }

  void Reset() {
    if (T* object = Detach()) object->Release();
  }
  T* Detach() { return std::exchange(m_object, nullptr); }

  // For out parameters: releases what is held and gives the address to fill.
  T** Put() {
    Reset();
    return &m_object;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // Hands a new reference to a caller's out parameter.
  template <class U>
  HRESULT CopyTo(U** out) const {
    if (!out) return E_POINTER;
    *out = CComPtr(*this).Detach();
    return S_OK;
  }

 private:
  T* m_object = nullptr;
};

// Null when the object is null or lacks the interface.
template <class Interface, class T>
CComPtr<Interface> Query(const T& object) {
  CComPtr<Interface> result;
  if (object) object->QueryInterface(__uuidof(Interface), result.PutVoid());
  return result;
}

}  // namespace ATL

using ATL::CComPtr;
using ATL::Query;
