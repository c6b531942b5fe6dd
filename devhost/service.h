// The base of everything that the development host is made of.
#pragma once

#include "atl/com_object.h"
#include "atl/dispatch.h"
#include "host/api.h"
#include "host/strings.h"

namespace devhost {

class HOST_API ServiceBase : public CComObjectRoot {
 public:
  // The user quits: close windows and end threads. The plug-in is still running.
  virtual void Stop() {}
};

// Each interface listed is offered to the plug-in as a host service under its id.
template <class... Interfaces>
class Service : public ServiceBase, public ATL::Implement<Interfaces>... {
 public:
  COM_MAP(Interfaces...);

  template <class Visitor>
  void ForEachOffered(Visitor visit) {
    (visit(__uuidof(Interfaces), static_cast<Interfaces*>(this)), ...);
  }
};

template <>
class Service<> : public ServiceBase, public IUnknown {
 public:
  COM_MAP(IUnknown);

  template <class Visitor>
  void ForEachOffered(Visitor) {}
};

// A text that the plug-in passes as a BSTR, read by its count as a host reads one.
inline CZQStringW FromBstr(LPCWSTR text) {
  return std::wstring_view(text ? text : L"", SysStringLen(const_cast<BSTR>(text)));
}

// The end of a getter with an out parameter.
template <class T, class U>
HRESULT Give(T* out, const U& value) {
  if (!out) return E_POINTER;
  if constexpr (std::is_same_v<T, BSTR>) {
    *out = value.AllocSysString();
  } else {
    *out = value;
  }
  return S_OK;
}

}  // namespace devhost
