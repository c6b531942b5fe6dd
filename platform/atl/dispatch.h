// The automation side of a class. The module ships no type library, so whatever needs type
// information answers with an error.
#pragma once

#include <oaidl.h>
#include <ocidl.h>

namespace ATL {

inline HRESULT NoTypeInfo(ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  return TYPE_E_LIBNOTREGISTERED;
}

template <class Interface>
class IDispatchImpl : public Interface {
 public:
  // No "override": after an interface that is not dual, these four are new slots.
  STDMETHOD(GetTypeInfoCount)(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT index, LCID, ITypeInfo** info) {
    return index == 0 ? NoTypeInfo(info) : DISP_E_BADINDEX;
  }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return TYPE_E_LIBNOTREGISTERED;
  }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return TYPE_E_LIBNOTREGISTERED;
  }
};

// The base to derive from in order to implement an interface, be it dual or not.
template <class Interface>
using Implement = std::conditional_t<std::is_base_of_v<IDispatch, Interface>,
                                     IDispatchImpl<Interface>, Interface>;

class IProvideClassInfoImpl : public IProvideClassInfo {
 public:
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override { return NoTypeInfo(info); }
};

}  // namespace ATL

using ATL::IDispatchImpl;
using ATL::IProvideClassInfoImpl;
