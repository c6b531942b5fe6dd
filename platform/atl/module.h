// An in-process server: its object map and what the four exports do with it.
#pragma once

#include <deque>
#include <span>

#include "atl/com_object.h"
#include "atl/no_throw.h"
#include "atl/registrar.h"

namespace ATL {

using Creator = HRESULT (*)(IUnknown* outer, REFIID iid, void** out);

template <class T>
HRESULT CreatePlain(IUnknown* outer, REFIID iid, void** out) {
  if (outer) return CLASS_E_NOAGGREGATION;
  return NoThrow([&] { return Make<T>()->QueryInterface(iid, out); });
}

template <class T>
HRESULT CreateAggregatable(IUnknown* outer, REFIID iid, void** out) {
  if (!outer) return CreatePlain<T>(nullptr, iid, out);
  if (iid != __uuidof(IUnknown)) return CLASS_E_NOAGGREGATION;
  return NoThrow([&] { return HandOut((new CComAggObject<T>(outer))->Inner(), out); });
}

struct ObjectMapEntry {
  CLSID clsid;
  Creator create;
  const ClassRegistration* registration = nullptr;
};

// One per DLL, at namespace scope.
class CAtlDllModule {
 public:
  CAtlDllModule(REFGUID libId, std::span<const ObjectMapEntry> objectMap);
  ~CAtlDllModule();

  HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
  static HRESULT DllCanUnloadNow();
  HRESULT DllRegisterServer() const;
  HRESULT DllUnregisterServer() const;

  // Creates a class of this module without naming its type. Null when that fails.
  template <class Interface>
  static CComPtr<Interface> Create(REFCLSID clsid) {
    CComPtr<Interface> object;
    CreateInstance(clsid, __uuidof(Interface), object.PutVoid());
    return object;
  }

 private:
  // Lives as long as the module; a reference to it is a lock on the module.
  class ClassFactory final : public IClassFactory {
   public:
    explicit ClassFactory(const ObjectMapEntry& entry) : m_entry(entry) {}
    const ObjectMapEntry& Entry() const { return m_entry; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    STDMETHODIMP LockServer(BOOL lock) override;

   private:
    const ObjectMapEntry& m_entry;
  };

  static HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** out);
  ClassFactory* FindFactory(REFCLSID clsid);

  const GUID m_libId;
  std::deque<ClassFactory> m_factories;
};

}  // namespace ATL
