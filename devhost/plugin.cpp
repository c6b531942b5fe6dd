#include "devhost/plugin.h"

#include <algorithm>

#include "devhost/core.h"
#include "host/plugin_classes.h"

namespace devhost {

HRESULT CreateFromLibrary(HMODULE library, REFCLSID clsid, IUnknown* outer, REFIID iid,
                          void** object) {
  const auto getClassObject = FindExport<decltype(DllGetClassObject)>(library, "DllGetClassObject");
  if (!getClassObject) return CO_E_ERRORINDLL;
  CComPtr<IClassFactory> factory;
  const HRESULT hr = getClassObject(clsid, __uuidof(IClassFactory), factory.PutVoid());
  return FAILED(hr) ? hr : factory->CreateInstance(outer, iid, object);
}

HRESULT Plugin::Load() {
  if (!m_library) m_library = LoadLibraryW((ProgramFolder() / L"Stashbay.dll").c_str());
  return m_library ? S_OK : CO_E_DLLNOTFOUND;
}

HRESULT Plugin::Start() {
  if (const HRESULT hr = Load(); FAILED(hr)) return hr;
  m_entry = Create<IZQPluginEntry>(CLSID_CStashbayEntry);
  if (!m_entry) return CLASS_E_CLASSNOTAVAILABLE;
  m_entry->OnPluginStartup(&The<Core>(), 0);

  for (const ComponentConfig& config : PluginManifest()) {
    if (const HRESULT hr = StartComponent(config); FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT Plugin::StartComponent(const ComponentConfig& config) {
  const auto component = Create<IZQComponent>(config.clsid);
  if (!component) return CLASS_E_CLASSNOTAVAILABLE;
  m_running.push_back({&config, component});
  if (config.service) The<Core>().Offer(*config.service, component);
  if (const HRESULT hr = component->Init(); FAILED(hr)) return hr;

  for (const GUID& point : config.extensionPoints) {
    const auto sink = Extension<IUnknown>(config.clsid, point);
    if (!sink) return E_NOINTERFACE;
    The<Core>().AddExtension(point, sink);
  }
  return S_OK;
}

bool Plugin::CanUnload() const {
  return FindExport<decltype(DllCanUnloadNow)>(m_library, "DllCanUnloadNow")() == S_OK;
}

IZQComponent* Plugin::Component(REFCLSID clsid) const {
  const auto running =
      std::ranges::find(m_running, clsid, [](const Running& entry) { return entry.config->clsid; });
  return running == m_running.end() ? nullptr : running->component.Get();
}

void Plugin::ReleaseComponents() {
  while (!m_running.empty()) {
    const Running last = std::move(m_running.back());
    m_running.pop_back();
    if (last.config->service) The<Core>().Withdraw(*last.config->service);
    last.component->UnInit();
  }
}

void Plugin::ReleaseEntry() {
  if (m_entry) m_entry->OnPluginShutdown();
  m_entry.Reset();
}

bool Plugin::Unload() {
  if (!m_library) return true;
  if (!CanUnload()) return false;
  FreeLibrary(std::exchange(m_library, nullptr));
  return true;
}

}  // namespace devhost
