// The first object that the host creates: it receives the host's core object.
#pragma once

#include "atl/com_object.h"
#include "atl/dispatch.h"
#include "host/core.h"

class CStashbayEntry : public CComObjectRoot,
                       public IDispatchImpl<IZQPluginEntry>,
                       public IProvideClassInfoImpl {
 public:
  COM_MAP(IZQPluginEntry, IDispatch, IProvideClassInfo);

  ~CStashbayEntry() override;

  STDMETHODIMP OnPluginStartup(IZQCore* host, LPARAM) override;
  STDMETHODIMP OnPluginShutdown() override;
};
