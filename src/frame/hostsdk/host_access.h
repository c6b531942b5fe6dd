// The one way to the host's core object. Before start-up and after shutdown everything here fails
// quietly. For the UI thread.
#pragma once

#include "host/bag.h"
#include "host/core.h"

// The pointer is not held: the host outlives the plug-in. What is still registered with the host
// that it replaces is unregistered first, as an owner that a box keeps alive would come too late.
void SetPluginHost(IZQCore* host);
CComPtr<IZQCore> GetPluginHost();

// A new object of a host class; null when the host has no such class.
template <class Interface>
CComPtr<Interface> QueryHostService(REFCLSID clsid = __uuidof(Interface)) {
  CComPtr<Interface> object;
  if (const auto host = GetPluginHost()) {
    host->QueryHostService(clsid, __uuidof(Interface), object.PutVoid());
  }
  return object;
}

// One of the host's services, asked for afresh; null when the host lacks it.
template <class Interface>
CComPtr<Interface> GetHostService() {
  CComPtr<Interface> service;
  if (const auto host = GetPluginHost())
    host->GetHostService(__uuidof(Interface), service.PutVoid());
  return service;
}

CComPtr<IZQExtensionPoint> GetExtensionPoint(REFGUID point);
// The host keeps a registered sink until it is unregistered, or the host is let go.
bool RegisterSinkWithHost(REFGUID point, IZQData* options, IUnknown* sink);
bool UnregisterSinkFromHost(REFGUID point, IUnknown* sink);
bool NotifyHost(REFGUID point, REFGUID subject);

// Null when the host has no such item.
Bag GetServerConfigData(DWORD item);

CZQStringW GetPluginName();
// Major version times 100, plus minor.
UINT GetHostVersionNumber();
// The host's own test: away or invisible need not count as online.
bool IsSelfOnline();
// The status alone: away and invisible are not offline.
bool IsSelfStatusOffline();

// One of the plug-in's resource texts.
CZQStringW LoadText(LPCWSTR key);
// A path inside the plug-in's resources.
CZQStringW MakeResPath(LPCWSTR path = L"");
// One of the plug-in's layouts, named as "File.xml|Element".
CZQStringW MakeXtmlPath(LPCWSTR layout = L"");
// The plug-in's scratch folder, with a trailing backslash.
CZQStringW GetPluginTempDir();

// Milliseconds on the clock of the host's timers. Wraps, so only differences count.
DWORD TickNow();
// 1, 2, 3 and so on, for the whole process.
DWORD NextSequenceId();
