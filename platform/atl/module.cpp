#include "atl/module.h"

namespace ATL {
namespace {

CAtlDllModule* g_module = nullptr;

}  // namespace

CAtlDllModule::CAtlDllModule(REFGUID libId, std::span<const ObjectMapEntry> objectMap)
    : m_libId(libId), m_factories(objectMap.begin(), objectMap.end()) {
  g_module = this;
}

CAtlDllModule::~CAtlDllModule() { g_module = nullptr; }

HRESULT CAtlDllModule::DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ClassFactory* factory = FindFactory(clsid);
  return factory ? factory->QueryInterface(iid, out) : CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CAtlDllModule::DllCanUnloadNow() { return ModuleLock::Count() > 0 ? S_FALSE : S_OK; }

HRESULT CAtlDllModule::DllRegisterServer() const {
  for (const ClassFactory& factory : m_factories) {
    const ObjectMapEntry& entry = factory.Entry();
    if (!entry.registration) continue;
    const HRESULT hr =
        NoThrow([&] { return RegisterComClass(entry.clsid, m_libId, *entry.registration); });
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CAtlDllModule::DllUnregisterServer() const {
  for (const ClassFactory& factory : m_factories) {
    const ObjectMapEntry& entry = factory.Entry();
    if (!entry.registration) continue;
    const HRESULT hr =
        NoThrow([&] { return UnregisterComClass(entry.clsid, *entry.registration); });
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CAtlDllModule::CreateInstance(REFCLSID clsid, REFIID iid, void** out) {
  ClassFactory* factory = g_module ? g_module->FindFactory(clsid) : nullptr;
  return factory ? factory->CreateInstance(nullptr, iid, out) : CLASS_E_CLASSNOTAVAILABLE;
}

CAtlDllModule::ClassFactory* CAtlDllModule::FindFactory(REFCLSID clsid) {
  for (ClassFactory& factory : m_factories) {
    if (factory.Entry().clsid == clsid) return &factory;
  }
  return nullptr;
}

STDMETHODIMP CAtlDllModule::ClassFactory::QueryInterface(REFIID iid, void** out) {
  return HandOut(InterfaceMap<IClassFactory>::Find(this, iid), out);
}

STDMETHODIMP_(ULONG) CAtlDllModule::ClassFactory::AddRef() {
  ModuleLock::Lock();
  return 2;
}

STDMETHODIMP_(ULONG) CAtlDllModule::ClassFactory::Release() {
  ModuleLock::Unlock();
  return 1;
}

STDMETHODIMP CAtlDllModule::ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return m_entry.create(outer, iid, out);
}

STDMETHODIMP CAtlDllModule::ClassFactory::LockServer(BOOL lock) {
  lock ? ModuleLock::Lock() : ModuleLock::Unlock();
  return S_OK;
}

}  // namespace ATL
