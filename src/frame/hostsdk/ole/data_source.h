// The data objects that the plug-in drags.
#pragma once

#include <vector>

#include "atl/com_object.h"
#include "atl/dispatch.h"
#include "atl/guid.h"
#include "frame/hostsdk/ole/medium.h"
#include "frame/hostsdk/relay.h"

// Holds one medium for each clipboard format, and hands out copies.
class CZQOleDataSource : public CComObjectRoot, public IDataObject, public IProvideClassInfoImpl {
 public:
  COM_MAP(IDataObject, IProvideClassInfo);

  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
  STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  STDMETHODIMP QueryGetData(FORMATETC* format) override;
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  struct Entry {
    Format format;
    Medium medium;
  };

  Entry* Find(CLIPFORMAT format);
  template <class Copy>
  HRESULT Render(CLIPFORMAT format, DWORD mediumTypes, Copy copy);

  std::vector<Entry> m_entries;
};

struct IDataObjectExtra : IUnknown {
  STDMETHOD(Prepare)() PURE;
};
DECLARE_IID(IDataObjectExtra, "BDB8FA45-C6A2-43FE-9E7A-C61F3C5F47C1");

// A data source as web controls expect one.
class CIEDataObject : public CComObjectRoot,
                      public IDataObject,
                      public IDataObjectExtra,
                      public IProvideClassInfoImpl {
 public:
  COM_MAP(IDataObject, IDataObjectExtra, IProvideClassInfo);

  RELAY_METHOD(IDataObject, GetData, 2, Forward);
  RELAY_METHOD(IDataObject, GetDataHere, 2, Forward);
  RELAY_METHOD(IDataObject, QueryGetData, 1, Forward);
  RELAY_METHOD(IDataObject, GetCanonicalFormatEtc, 2, Forward);
  RELAY_METHOD(IDataObject, SetData, 3, Forward);
  RELAY_METHOD(IDataObject, EnumFormatEtc, 2, Forward);
  RELAY_METHOD(IDataObject, DAdvise, 4, Forward);
  RELAY_METHOD(IDataObject, DUnadvise, 1, Forward);
  RELAY_METHOD(IDataObject, EnumDAdvise, 1, Forward);

  STDMETHODIMP Prepare() override { return S_OK; }

 private:
  template <auto Method, class... Args>
  HRESULT Forward(Args... args) {
    return (m_source.Get()->*Method)(args...);
  }

  const CComPtr<IDataObject> m_source = Make<CZQOleDataSource>();
};
