// How the host and a plug-in find each other: the core object, components and extension points.
#pragma once

#include <vector>

#include "atl/com_ptr.h"
#include "host/data.h"
#include "host/strings.h"

// One extension at an extension point.
struct IZQExtension : IDispatch {
  RESERVED_SLOTS(7, 4);
  STDMETHOD(GetExtensionObject)(REFIID iid, void** object) PURE;
  RESERVED_SLOTS(12, 3);
  STDMETHOD_(BOOL, SupportsMethod)(LPCWSTR method) PURE;
};
DECLARE_IID(IZQExtension, "A4E07B52-3C19-46D8-8F75-1B6C90D2E834");

struct IZQExtensionPoint : IDispatch {
  RESERVED_SLOTS(7, 5);
  STDMETHOD(GetExtensions)(std::vector<CComPtr<IZQExtension>>& extensions) PURE;
};
DECLARE_IID(IZQExtensionPoint, "5D83C1F6-92AB-4E07-A1D4-7F3E68B05C29");

struct IZQExtensionFilter : IDispatch {
  STDMETHOD_(BOOL, Excludes)(IZQExtension* extension) PURE;
};
DECLARE_IID(IZQExtensionFilter, "C79A2E08-6D41-4B3F-95E2-08A7D4F1B6C3");

struct IZQCore : IDispatch {
  // Makes a new object of a host class.
  STDMETHOD(QueryHostService)(REFCLSID clsid, REFIID iid, void** object) PURE;
  STDMETHOD(GetHostService)(REFIID iid, void** service) PURE;
  RESERVED_SLOTS(9, 1);
  STDMETHOD(GetExtensionPoint)(REFGUID point, IZQExtensionPoint** out) PURE;
  STDMETHOD(RegisterSinkWithHost)(REFGUID point, REFGUID, IZQData* options, IUnknown* sink) PURE;
  RESERVED_SLOTS(12, 1);
  STDMETHOD(UnregisterSinkFromHost)(REFGUID point, IUnknown* sink) PURE;
  RESERVED_SLOTS(14, 2);
  STDMETHOD(NotifyHost)(REFGUID point, REFGUID subject, LPARAM, LPARAM) PURE;
  RESERVED_SLOTS(17, 2);
  STDMETHOD(GetPluginName)(BSTR* name) PURE;
  RESERVED_SLOTS(20, 2);
  STDMETHOD(GetPluginInfo)(IZQDataRead** info) PURE;
};
DECLARE_IID(IZQCore, "3E5B8A71-D0C4-4962-B7F3-6A19C2E4D085");

struct IZQPluginEntry : IDispatch {
  STDMETHOD(OnPluginStartup)(IZQCore* host, LPARAM) PURE;
  STDMETHOD(OnPluginShutdown)() PURE;
};
DECLARE_IID(IZQPluginEntry, "AC92728F-C7A3-4CA4-A12A-7878897B8BF8");

struct IZQComponent : IDispatch {
  STDMETHOD(Init)() PURE;
  STDMETHOD(UnInit)() PURE;
  // The sink with which the component serves an extension point.
  STDMETHOD(GetExtension)(REFGUID point, LPARAM, LPARAM, IUnknown** sink) PURE;
};
DECLARE_IID(IZQComponent, "5D206F0D-9BFE-4691-B1CE-1C7659BCAC0D");

struct IZQExtensionProvider : IZQComponent {};
DECLARE_IID(IZQExtensionProvider, "E094494E-D336-492A-8037-F9581A01EC78");

struct IPluginStartupExt : IDispatch {
  RESERVED_SLOTS(7, 4);
  STDMETHOD(OnPluginStartup)(LPCWSTR pluginName) PURE;
};
DECLARE_IID(IPluginStartupExt, "A02342FC-4FF5-43AC-A055-4EACEBD13CA6");

// The host's all-purpose completion callback; each service says what it passes.
struct IZQCallback : IUnknown {
  STDMETHOD(OnCallback)(UINT_PTR code, IZQData* data) PURE;
};
DECLARE_IID(IZQCallback, "D6B6842B-C5CA-4516-A4A2-3C90C5FD4C44");

namespace Version {

HOST_API UINT GetMajorVer();
HOST_API UINT GetMinorVer();

}  // namespace Version

namespace Util::Sys {

// The folder of a plug-in's programs, with a trailing backslash.
HOST_API CZQStringW GetProgramBinDir(LPCWSTR pluginName);

}  // namespace Util::Sys

namespace Util::Com {

// Creates a class of an unregistered in-process server.
HOST_API HRESULT CreateObjectFromDllFile(LPCWSTR path, REFCLSID clsid, REFIID iid, void** object);

}  // namespace Util::Com

namespace Util::Misc {

HOST_API CZQStringW GetCurrentStackInfo();

}  // namespace Util::Misc
