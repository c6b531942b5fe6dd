#include "frame/hostsdk/ole/data_source.h"

#include <algorithm>

#include "atl/no_throw.h"
#include "frame/hostsdk/log.h"

namespace {

class CEnumFORMATETC : public CComObjectRoot, public IEnumFORMATETC {
 public:
  COM_MAP(IEnumFORMATETC);

  void Add(const Format& format) { m_formats.push_back(format); }

  STDMETHODIMP Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!formats) return E_INVALIDARG;
    if (count == 0 || (!fetched && count != 1)) return S_FALSE;
    return NoThrow([&] {
      const ULONG copied = std::min(count, Remaining());
      std::generate_n(formats, copied, [this] { return m_formats[m_position++].Copy(); });
      if (fetched) *fetched = copied;
      return copied == count ? S_OK : S_FALSE;
    });
  }

  STDMETHODIMP Skip(ULONG count) override {
    if (count > Remaining()) return S_FALSE;
    m_position += count;
    return S_OK;
  }

  STDMETHODIMP Reset() override {
    m_position = 0;
    return S_OK;
  }

  STDMETHODIMP Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }

 private:
  ULONG Remaining() const { return static_cast<ULONG>(m_formats.size()) - m_position; }

  std::vector<Format> m_formats;
  ULONG m_position = 0;
};

}  // namespace

// Aspect, index and device are not compared.
CZQOleDataSource::Entry* CZQOleDataSource::Find(CLIPFORMAT format) {
  const auto entry =
      std::ranges::find(m_entries, format, [](const Entry& e) { return e.format.Get().cfFormat; });
  return entry == m_entries.end() ? nullptr : &*entry;
}

template <class Copy>
HRESULT CZQOleDataSource::Render(CLIPFORMAT format, DWORD mediumTypes, Copy copy) {
  const Entry* entry = Find(format);
  if (!entry) return DV_E_FORMATETC;
  if (!(entry->format.Get().tymed & mediumTypes)) return DV_E_TYMED;
  const HRESULT hr = NoThrow([&] { return copy(entry->medium.Get()); });
  if (FAILED(hr)) LogError(L"Stashbay", L"GetData ERROR : HRESULT%d", hr);
  return hr;
}

STDMETHODIMP CZQOleDataSource::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_FAIL;
  return Render(format->cfFormat, format->tymed,
                [&](const STGMEDIUM& held) { return CopyMedium(held, format->cfFormat, *medium); });
}

STDMETHODIMP CZQOleDataSource::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_FAIL;
  return Render(format->cfFormat, medium->tymed,
                [&](const STGMEDIUM& held) { return CopyIntoMedium(held, *medium); });
}

STDMETHODIMP CZQOleDataSource::QueryGetData(FORMATETC* format) {
  if (!format) return E_FAIL;
  return Find(format->cfFormat) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP CZQOleDataSource::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
  if (!format || !medium) return E_POINTER;
  return NoThrow([&] {
    // Whatever can throw comes before the caller's medium is taken over.
    const Format ownFormat(*format);
    Medium own;
    if (!release) {
      const HRESULT hr = CopyMedium(*medium, format->cfFormat, *own.Put());
      if (FAILED(hr)) return hr;
    }
    Entry* entry = Find(format->cfFormat);
    if (!entry) entry = &m_entries.emplace_back(Entry{ownFormat, {}});
    entry->format = ownFormat;
    entry->medium = release ? Medium(*medium) : std::move(own);
    return S_OK;
  });
}

STDMETHODIMP CZQOleDataSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  if (!formats) return E_POINTER;
  *formats = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  return NoThrow([&] {
    const auto enumerator = Make<CEnumFORMATETC>();
    for (const Entry& entry : m_entries) enumerator->Add(entry.format);
    return enumerator.CopyTo(formats);
  });
}
