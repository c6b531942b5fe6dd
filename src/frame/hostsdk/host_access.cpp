#include "frame/hostsdk/host_access.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "host/account.h"
#include "host/loop.h"

namespace {

IZQCore* g_host = nullptr;

// What the plug-in has registered and not yet unregistered.
struct Registration {
  GUID point;
  CComPtr<IUnknown> sink;
};
std::vector<Registration> g_registrations;

template <class Method, class... Args>
bool CallHost(Method method, Args&&... args) {
  const auto host = GetPluginHost();
  return host && SUCCEEDED((host.Get()->*method)(args...));
}

}  // namespace

// A box or a drag may keep its owner alive past the host's release of the plug-in; its sinks must
// not stay with the host until then, as the owner's destructor no longer finds the host.
void SetPluginHost(IZQCore* host) {
  if (host == g_host) return;
  if (g_host) {
    for (const Registration& left : std::views::reverse(std::exchange(g_registrations, {}))) {
      g_host->UnregisterSinkFromHost(left.point, left.sink);
    }
  }
  g_host = host;
}

CComPtr<IZQCore> GetPluginHost() { return g_host; }

CComPtr<IZQExtensionPoint> GetExtensionPoint(REFGUID point) {
  CComPtr<IZQExtensionPoint> extensionPoint;
  CallHost(&IZQCore::GetExtensionPoint, point, extensionPoint.Put());
  return extensionPoint;
}

bool RegisterSinkWithHost(REFGUID point, IZQData* options, IUnknown* sink) {
  if (!CallHost(&IZQCore::RegisterSinkWithHost, point, GUID{}, options, sink)) return false;
  g_registrations.push_back({point, sink});
  return true;
}

bool UnregisterSinkFromHost(REFGUID point, IUnknown* sink) {
  const auto registered = std::ranges::find_if(g_registrations, [&](const Registration& entry) {
    return entry.point == point && entry.sink.Get() == sink;
  });
  if (registered != g_registrations.end()) g_registrations.erase(registered);
  return CallHost(&IZQCore::UnregisterSinkFromHost, point, sink);
}

bool NotifyHost(REFGUID point, REFGUID subject) {
  return CallHost(&IZQCore::NotifyHost, point, subject, 0, 0);
}

Bag GetServerConfigData(DWORD item) {
  Bag data;
  if (const auto config = GetHostService<IZQServerConfig>())
    config->GetConfigData(item, data.Put());
  return data;
}

CZQStringW GetPluginName() {
  CZQBSTR name;
  CallHost(&IZQCore::GetPluginName, name.Put());
  return name;
}

UINT GetHostVersionNumber() { return Version::GetMajorVer() * 100 + Version::GetMinorVer(); }

bool IsSelfOnline() { return Util::Contact::IsOnline(Util::Contact::GetSelfUin()); }

bool IsSelfStatusOffline() {
  return Util::Contact::GetStatus(Util::Contact::GetSelfUin()) == ContactStatus::Offline;
}

CZQStringW LoadText(LPCWSTR key) { return ZQLoadString(key, GetPluginName()); }

CZQStringW MakeResPath(LPCWSTR path) { return GetPluginName() + L"res:" + path; }

CZQStringW MakeXtmlPath(LPCWSTR layout) { return GetPluginName() + L"xtml:" + layout; }

CZQStringW GetPluginTempDir() { return L"GlobalDataMisc:" + GetPluginName() + L"\\"; }

DWORD TickNow() { return static_cast<DWORD>(Util::Time::GetTickCount64()); }

DWORD NextSequenceId() {
  static DWORD last = 0;
  return ++last;
}
