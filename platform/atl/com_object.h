// IUnknown, written once. A class derives from CComObjectRoot and its interfaces, lists them in
// COM_MAP, and is created with Make<Class>().
#pragma once

#include <atomic>
#include <type_traits>

#include "atl/com_ptr.h"

namespace ATL {

// Keeps this module loaded while it lives.
class ModuleLock {
 public:
  ModuleLock() { Lock(); }
  ModuleLock(const ModuleLock&) { Lock(); }
  ModuleLock& operator=(const ModuleLock&) = default;
  ~ModuleLock() { Unlock(); }

  static void Lock() { ++s_count; }
  static void Unlock() { --s_count; }
  static long Count() { return s_count; }

 private:
  static inline std::atomic<long> s_count;
};

class CComObjectRoot {
 public:
  CComObjectRoot(const CComObjectRoot&) = delete;
  CComObjectRoot& operator=(const CComObjectRoot&) = delete;

  // A reference that keeps the object alive. Null in its constructor and once it is being
  // destroyed, when there is nothing to keep.
  CComPtr<IUnknown> KeepAlive() { return m_references > 0 ? GetUnknown() : nullptr; }
  // From the last Release on: through FinalRelease and the destructors.
  bool IsBeingDestroyed() const { return m_references < 0; }

 protected:
  CComObjectRoot() = default;
  virtual ~CComObjectRoot() = default;

  // Runs before the destructor, while the object is still whole.
  virtual void FinalRelease() {}

  ULONG InternalAddRef() { return ++m_references; }
  ULONG InternalRelease() {
    const long left = --m_references;
    if (left == 0) {
      m_references = kDestroying;
      FinalRelease();
      delete this;
    }
    return left;
  }

 private:
  // So far below zero that references taken during destruction cannot free the object again.
  static constexpr long kDestroying = static_cast<long>(0xC0000001);

  virtual IUnknown* GetUnknown() = 0;

  std::atomic<long> m_references = 0;
};

// Holds the owner of a callback over the call, if it is of a kind that can be held.
template <class Owner>
CComPtr<IUnknown> KeepAlive(Owner* owner) {
  if constexpr (std::is_base_of_v<CComObjectRoot, Owner>) {
    return owner->KeepAlive();
  } else {
    return nullptr;
  }
}

// Whether the owner of a callback has begun to end. A plain object cannot tell.
template <class Owner>
bool IsBeingDestroyed(const Owner* owner) {
  if constexpr (std::is_base_of_v<CComObjectRoot, Owner>) {
    return owner->IsBeingDestroyed();
  } else {
    return false;
  }
}

// A COM_MAP entry for an interface that the class inherits more than once.
template <class Interface, class Branch>
struct Via {};

template <class... Entries>
class InterfaceMap {
 public:
  // The first entry is the object's identity.
  template <class T>
  static IUnknown* Find(T* object, REFIID iid) {
    IUnknown* found = nullptr;
    (void)((found = Match(object, iid, static_cast<Entries*>(nullptr))) || ...);
    return found;
  }

 private:
  template <class T, class Interface>
  static IUnknown* Match(T* object, REFIID iid, Interface*) {
    const bool matches = iid == __uuidof(Interface) || iid == __uuidof(IUnknown);
    return matches ? static_cast<Interface*>(object) : nullptr;
  }
  template <class T, class Interface, class Branch>
  static IUnknown* Match(T* object, REFIID iid, Via<Interface, Branch>*) {
    return Match(static_cast<Branch*>(object), iid, static_cast<Interface*>(nullptr));
  }
};

#define COM_MAP(...)                                              \
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override = 0; \
  STDMETHOD_(ULONG, AddRef)() override = 0;                       \
  STDMETHOD_(ULONG, Release)() override = 0;                      \
  using ComMap = ATL::InterfaceMap<__VA_ARGS__>

// The end of every QueryInterface.
inline HRESULT HandOut(IUnknown* found, void** out) {
  if (!out) return E_POINTER;
  *out = found;
  if (!found) return E_NOINTERFACE;
  found->AddRef();
  return S_OK;
}

struct NoModuleLock {};

// The lock is the first base, so that it outlasts T's destructor.
template <class T, class Lock = ModuleLock>
class CComObject final : private Lock, public T {
 public:
  template <class... Args>
  explicit CComObject(Args&&... args) : T(std::forward<Args>(args)...) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return HandOut(Find(iid), out); }
  STDMETHODIMP_(ULONG) AddRef() override { return this->InternalAddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return this->InternalRelease(); }

 private:
  IUnknown* Find(REFIID iid) { return T::ComMap::Find(static_cast<T*>(this), iid); }
  IUnknown* GetUnknown() override { return Find(__uuidof(IUnknown)); }
};

template <class T, class... Args>
CComPtr<T> Make(Args&&... args) {
  return new CComObject<T>(std::forward<Args>(args)...);
}

// T as a part of an outer object: its interfaces speak for the outer one, which holds the part
// through Inner().
template <class T>
class CComAggObject final : private ModuleLock, public T {
 public:
  explicit CComAggObject(IUnknown* outer) : m_outer(outer) {}

  IUnknown* Inner() { return &m_inner; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    return m_outer->QueryInterface(iid, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return m_outer->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return m_outer->Release(); }

 private:
  struct InnerUnknown final : IUnknown {
    explicit InnerUnknown(CComAggObject* owner) : part(owner) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
      if (iid == __uuidof(IUnknown)) return HandOut(this, out);
      return HandOut(T::ComMap::Find(static_cast<T*>(part), iid), out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return part->InternalAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return part->InternalRelease(); }

    CComAggObject* const part;
  };

  IUnknown* GetUnknown() override { return m_outer; }

  IUnknown* const m_outer;
  InnerUnknown m_inner{this};
};

}  // namespace ATL

using ATL::CComObjectRoot;
using ATL::Make;
