/*
 * Serves the plug-in's requests for services, classes and extension points from three maps keyed
 * by GUID. A service is one lasting object, whereas a class is a factory that runs anew for each
 * request. Both the host and the plug-in add entries to extension points, and a flag on each entry
 * tells whose it is, so that shutdown can drop and count the plug-in's alone. The functions at the
 * end implement the Util and Version calls, which need no Core object.
 */
#include "devhost/core.h"

#include <algorithm>
#include <span>

#include "devhost/libs/faults.h"
#include "devhost/plugin.h"

namespace devhost {

// Holds a reference to the extension for as long as its entry stays in a point, together with who
// registered it and which methods it answers for.
class Core::Extension : public CComObjectRoot, public IDispatchImpl<IZQExtension> {
 public:
  COM_MAP(IZQExtension);

  Extension(IUnknown* extension, std::set<std::wstring> methods, bool byPlugin)
      : object(extension), registeredByPlugin(byPlugin), m_methods(std::move(methods)) {}

  STDMETHODIMP GetExtensionObject(REFIID iid, void** out) override {
    return object->QueryInterface(iid, out);
  }
  STDMETHODIMP_(BOOL) SupportsMethod(LPCWSTR method) override {
    // An empty set means every method is supported, which is what the plug-in's own sinks get.
    // Otherwise the name must match exactly.
    return m_methods.empty() || m_methods.contains(method);
  }

  const CComPtr<IUnknown> object;
  const bool registeredByPlugin;

 private:
  const std::set<std::wstring> m_methods;
};

class Core::Point : public CComObjectRoot, public IDispatchImpl<IZQExtensionPoint> {
 public:
  COM_MAP(IZQExtensionPoint);

  STDMETHODIMP GetExtensions(std::vector<CComPtr<IZQExtension>>& out) override {
    // The caller gets its own list of references, so entries added to or erased from the point
    // later don't disturb a walk through it.
    out.assign(extensions.begin(), extensions.end());
    return S_OK;
  }

  std::vector<CComPtr<Extension>> extensions;
};

Core::Core() {
  // Bags and arrays are classes, so each QueryHostService for them yields a new, empty object.
  OfferClass(__uuidof(IZQData), [] { return CComPtr<IUnknown>(Bag::Create()); });
  OfferClass(__uuidof(IZQArray), [] { return CComPtr<IUnknown>(Array::Create()); });
}

// Defined here because Point is incomplete in the header, and destroying the map of points needs
// the whole type.
Core::~Core() = default;

void Core::Offer(REFIID iid, IUnknown* service) { m_services[iid] = service; }

void Core::Withdraw(REFIID iid) {
  m_services.erase(iid);
  m_classes.erase(iid);
}

void Core::OfferClass(REFCLSID clsid, Factory factory) { m_classes[clsid] = std::move(factory); }

void Core::AddExtension(REFGUID point, IUnknown* extension, std::set<std::wstring> methods) {
  PointOf(point).extensions.push_back(Make<Extension>(extension, std::move(methods), false));
}

// Leaves the host's own extensions, the services and the classes in place, since the host still
// uses them between Quit and Unload.
size_t Core::ForgetPluginSinks() {
  size_t registered = 0;
  for (const auto& [id, point] : m_points) {
    registered += std::erase_if(point->extensions,
                                [](const auto& entry) { return entry->registeredByPlugin; });
  }
  return registered;
}

size_t Core::ClearExtensions() {
  size_t registered = 0;
  // The member map is emptied before the old entries are released, which happens after the loop.
  // Anything that calls back into the core during those releases finds no half-destroyed points.
  for (const auto& [id, point] : std::exchange(m_points, {})) {
    registered += std::ranges::count_if(
        point->extensions, [](const auto& entry) { return entry->registeredByPlugin; });
  }
  m_services.clear();
  m_classes.clear();
  return registered;
}

STDMETHODIMP Core::QueryHostService(REFCLSID clsid, REFIID iid, void** object) {
  const auto known = m_classes.find(clsid);
  if (known == m_classes.end()) return CLASS_E_CLASSNOTAVAILABLE;
  return known->second()->QueryInterface(iid, object);
}

STDMETHODIMP Core::GetHostService(REFIID iid, void** service) {
  const auto known = m_services.find(iid);
  return known == m_services.end() ? E_NOINTERFACE : known->second->QueryInterface(iid, service);
}

STDMETHODIMP Core::GetExtensionPoint(REFGUID point, IZQExtensionPoint** out) {
  // Looks the point up without making it, so a point that nobody has used gives E_FAIL. One whose
  // extensions have all been removed still exists and gives an empty list.
  const auto known = m_points.find(point);
  return known == m_points.end() ? E_FAIL : known->second.CopyTo(out);
}

STDMETHODIMP Core::RegisterSinkWithHost(REFGUID point, REFGUID, IZQData*, IUnknown* sink) {
  if (!sink) return E_POINTER;
  PointOf(point).extensions.push_back(Make<Extension>(sink, std::set<std::wstring>(), true));
  return S_OK;
}

STDMETHODIMP Core::UnregisterSinkFromHost(REFGUID point, IUnknown* sink) {
  // Matches on the object alone. A sink registered twice at this point loses both entries in one
  // call, and a further call returns E_INVALIDARG.
  const size_t removed = std::erase_if(PointOf(point).extensions,
                                       [sink](const auto& entry) { return entry->object == sink; });
  return removed > 0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP Core::NotifyHost(REFGUID point, REFGUID subject, LPARAM, LPARAM) {
  m_notifications.emplace_back(point, subject);
  return S_OK;
}

STDMETHODIMP Core::GetPluginName(BSTR* name) { return Give(name, CZQStringW(kPluginName)); }

STDMETHODIMP Core::GetPluginInfo(IZQDataRead** info) {
  return CComPtr<IZQDataRead>(Bag::Create().Set("name", L"@IDS_PLUGIN_NAME")).CopyTo(info);
}

Core::Point& Core::PointOf(REFGUID point) {
  // Indexing adds a null entry for a new GUID, which is filled at once, so the map never keeps a
  // null point. The reference stays good while other points are added, because map nodes don't
  // move.
  CComPtr<Point>& known = m_points[point];
  if (!known) known = Make<Point>();
  return *known;
}

// The returned references keep the objects alive and apart from the point's list, so an extension
// may register or unregister sinks while Notify is calling it.
std::vector<CComPtr<IUnknown>> Core::ExtensionObjects(REFGUID point) {
  std::vector<CComPtr<IUnknown>> objects;
  for (const auto& entry : PointOf(point).extensions) objects.push_back(entry->object);
  return objects;
}

}  // namespace devhost

UINT Version::GetMajorVer() { return 3; }

UINT Version::GetMinorVer() { return 10; }

CZQStringW Util::Sys::GetProgramBinDir(LPCWSTR) {
  // Appending an empty name adds the trailing separator: C:\host becomes C:\host\, ready for a
  // file name to be joined on.
  return (devhost::ProgramFolder() / L"").native();
}

// The library stays loaded, as an in-process server that nobody asks to unload does.
HRESULT Util::Com::CreateObjectFromDllFile(LPCWSTR path, REFCLSID clsid, REFIID iid,
                                           void** object) {
  if (devhost::Fails("com.load")) return CO_E_DLLNOTFOUND;
  const HMODULE library = LoadLibraryW(path);
  if (!library) return CO_E_DLLNOTFOUND;
  return devhost::CreateFromLibrary(library, clsid, nullptr, iid, object);
}

CZQStringW Util::Misc::GetCurrentStackInfo() {
  void* frames[16];
  CZQStringW text;
  // Skips one frame, this function's own, and walks just the frames that were captured, which may
  // be fewer than 16.
  for (const void* frame :
       std::span(frames, CaptureStackBackTrace(1, ARRAYSIZE(frames), frames, nullptr))) {
    text += CZQStringW::Format(L"%p ", frame);
  }
  return text;
}
