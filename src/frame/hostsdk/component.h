// The base of the classes that the host creates at start-up and asks for their sinks.
#pragma once

#include "atl/com_object.h"
#include "atl/dispatch.h"
#include "host/core.h"

class ExtensionProvider : public CComObjectRoot,
                          public IDispatchImpl<IZQExtensionProvider>,
                          public IProvideClassInfoImpl {
 public:
  // A class with further interfaces lists them after these.
#define EXTENSION_PROVIDER_INTERFACES \
  IZQExtensionProvider, IZQComponent, ATL::Via<IDispatch, IZQExtensionProvider>, IProvideClassInfo
  COM_MAP(EXTENSION_PROVIDER_INTERFACES);

  STDMETHODIMP Init() override { return S_OK; }
  STDMETHODIMP UnInit() override { return S_OK; }
  STDMETHODIMP GetExtension(REFGUID, LPARAM, LPARAM, IUnknown**) override { return E_NOTIMPL; }
};
