// Stashbay.dll, as the host loads, starts and stops it.
#pragma once

#include <bit>

#include "devhost/host.h"
#include "devhost/manifest.h"
#include "host/core.h"

namespace devhost {

// Creates a class through a library's DllGetClassObject.
HOST_API HRESULT CreateFromLibrary(HMODULE library, REFCLSID clsid, IUnknown* outer, REFIID iid,
                                   void** object);

template <class Function>
Function* FindExport(HMODULE library, const char* name) {
  return std::bit_cast<Function*>(GetProcAddress(library, name));
}

class HOST_API Plugin : public Service<> {
 public:
  // Loads the DLL that lies beside the program. Start does so too.
  HRESULT Load();
  // Hands over the core object, then creates and initialises the components of the manifest.
  HRESULT Start();

  HMODULE Library() const { return m_library; }
  bool CanUnload() const;

  // A new object of one of the plug-in's classes; null when that fails.
  template <class Interface>
  CComPtr<Interface> Create(REFCLSID clsid) const {
    CComPtr<Interface> object;
    CreateFromLibrary(m_library, clsid, nullptr, __uuidof(Interface), object.PutVoid());
    return object;
  }

  // The component of that class that Start created.
  IZQComponent* Component(REFCLSID clsid) const;
  // The sink with which that one component serves an extension point.
  template <class Interface>
  CComPtr<Interface> Extension(REFCLSID clsid, REFGUID point = __uuidof(Interface)) const {
    CComPtr<IUnknown> sink;
    if (IZQComponent* component = Component(clsid))
      component->GetExtension(point, 0, 0, sink.Put());
    return Query<Interface>(sink);
  }

  // The steps of the host's shutdown. Unload is false when the DLL says that it is still in use.
  void ReleaseComponents();
  void ReleaseEntry();
  bool Unload();

 private:
  struct Running {
    const ComponentConfig* config;
    CComPtr<IZQComponent> component;
  };

  HRESULT StartComponent(const ComponentConfig& config);

  HMODULE m_library = nullptr;
  CComPtr<IZQPluginEntry> m_entry;
  std::vector<Running> m_running;
};

}  // namespace devhost
