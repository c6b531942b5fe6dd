// The core object that the plug-in is given: services, classes and extension points.
#pragma once

#include <set>

#include "devhost/host.h"
#include "host/bag.h"
#include "host/core.h"

namespace devhost {

inline constexpr wchar_t kPluginName[] = L"Stashbay";

class HOST_API Core : public Service<IZQCore> {
 public:
  using Factory = std::function<CComPtr<IUnknown>()>;

  Core();
  ~Core() override;

  // The service is not held. Withdrawn, it is one that the host lacks.
  void Offer(REFIID iid, IUnknown* service);
  void Withdraw(REFIID iid);
  void OfferClass(REFCLSID clsid, Factory factory);

  // Adds an extension that the host keeps until it quits. No methods stands for all.
  void AddExtension(REFGUID point, IUnknown* extension, std::set<std::wstring> methods = {});

  // The same for a new object of a class that derives from Listener.
  template <class T, class... Args>
  T& AddListener(Args&&... args) {
    const auto listener = Make<T>(std::forward<Args>(args)...);
    AddExtension(__uuidof(typename T::Interface), listener->KeepAlive());
    return *listener;
  }

  template <class Interface>
  std::vector<CComPtr<Interface>> Extensions(REFGUID point = __uuidof(Interface)) {
    std::vector<CComPtr<Interface>> extensions;
    for (const auto& object : ExtensionObjects(point)) {
      if (auto extension = Query<Interface>(object)) extensions.push_back(std::move(extension));
    }
    return extensions;
  }

  // Calls a method of every extension of its interface.
  template <class Interface, class... Params, class... Args>
  void Notify(HRESULT (STDMETHODCALLTYPE Interface::*method)(Params...), const Args&... args) {
    for (const auto& extension : Extensions<Interface>()) (extension.Get()->*method)(args...);
  }

  // What the plug-in passed to NotifyHost: (point, subject).
  const std::vector<std::pair<GUID, GUID>>& Notifications() const { return m_notifications; }

  // Drops what the plug-in has registered and not unregistered, as the host lets the plug-in go,
  // and returns how many there were.
  size_t ForgetPluginSinks();
  // Returns how many of them the plug-in had registered and not unregistered.
  size_t ClearExtensions();

  STDMETHODIMP QueryHostService(REFCLSID clsid, REFIID iid, void** object) override;
  STDMETHODIMP GetHostService(REFIID iid, void** service) override;
  STDMETHODIMP GetExtensionPoint(REFGUID point, IZQExtensionPoint** out) override;
  STDMETHODIMP RegisterSinkWithHost(REFGUID point, REFGUID, IZQData*, IUnknown* sink) override;
  STDMETHODIMP UnregisterSinkFromHost(REFGUID point, IUnknown* sink) override;
  STDMETHODIMP NotifyHost(REFGUID point, REFGUID subject, LPARAM, LPARAM) override;
  STDMETHODIMP GetPluginName(BSTR* name) override;
  STDMETHODIMP GetPluginInfo(IZQDataRead** info) override;

 private:
  class Extension;
  class Point;

  struct GuidLess {
    bool operator()(REFGUID a, REFGUID b) const { return memcmp(&a, &b, sizeof a) < 0; }
  };

  Point& PointOf(REFGUID point);
  std::vector<CComPtr<IUnknown>> ExtensionObjects(REFGUID point);

  std::map<GUID, IUnknown*, GuidLess> m_services;
  std::map<GUID, Factory, GuidLess> m_classes;
  std::map<GUID, CComPtr<Point>, GuidLess> m_points;
  std::vector<std::pair<GUID, GUID>> m_notifications;
};

// The base of an extension that the host adds for itself.
template <class ExtensionInterface>
struct Listener : CComObjectRoot, ATL::Implement<ExtensionInterface> {
  using Interface = ExtensionInterface;
  COM_MAP(Interface);
};

}  // namespace devhost
