#include "frame/hostsdk/host_access.h"

#include "host/account.h"
#include "host/loop.h"

namespace {

IZQCore* g_host = nullptr;

template <class Method, class... Args>
bool CallHost(Method method, Args&&... args) {
  const auto host = GetPluginHost();
  return host && SUCCEEDED((host.Get()->*method)(args...));
}

}  // namespace

void SetPluginHost(IZQCore* host) { g_host = host; }

CComPtr<IZQCore> GetPluginHost() { return g_host; }

CComPtr<IZQExtensionPoint> GetExtensionPoint(REFGUID point) {
  CComPtr<IZQExtensionPoint> extensionPoint;
  CallHost(&IZQCore::GetExtensionPoint, point, extensionPoint.Put());
  return extensionPoint;
}

bool RegisterSinkWithHost(REFGUID point, IZQData* options, IUnknown* sink) {
  return CallHost(&IZQCore::RegisterSinkWithHost, point, GUID{}, options, sink);
}

bool UnregisterSinkFromHost(REFGUID point, IUnknown* sink) {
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
