#include "frame/hostsdk/ole/medium.h"

#include <shlwapi.h>

#include <cstring>
#include <new>

#include "atl/com_object.h"
#include "frame/hostsdk/handles.h"

namespace {

FORMATETC DeepCopy(FORMATETC format) {
  if (const DVTARGETDEVICE* device = format.ptd) {
    format.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(device->tdSize));
    if (!format.ptd) throw std::bad_alloc();
    memcpy(format.ptd, device, device->tdSize);
  }
  return format;
}

HRESULT CopyStream(IStream* source, IStream* target) {
  constexpr ULARGE_INTEGER kByteLimit = {.QuadPart = 0x7FFFFFFF};
  const bool copied = source && target && SUCCEEDED(source->Seek({}, STREAM_SEEK_SET, nullptr)) &&
                      SUCCEEDED(source->CopyTo(target, kByteLimit, nullptr, nullptr));
  return copied ? S_OK : E_FAIL;
}

HRESULT CopyStorage(IStorage* source, IStorage* target) {
  return source && target && SUCCEEDED(source->CopyTo(0, nullptr, nullptr, target)) ? S_OK : E_FAIL;
}

HRESULT CopyGlobal(HGLOBAL source, HGLOBAL target) {
  const GlobalView from(source);
  const GlobalView to(target);
  if (!from.Data() || !to.Data()) return E_FAIL;
  if (to.Size() < from.Size()) return STG_E_MEDIUMFULL;
  memcpy(to.Data(), from.Data(), from.Size());
  return S_OK;
}

// Fills the handle of `copy`, whose type is already that of `source`.
HRESULT CopyContent(const STGMEDIUM& source, CLIPFORMAT format, STGMEDIUM& copy) {
  constexpr DWORD kTemporaryStorage =
      STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_DELETEONRELEASE;
  switch (source.tymed) {
    case TYMED_HGLOBAL:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
      copy.hGlobal = OleDuplicateData(source.hGlobal, format, 0);
      return copy.hGlobal ? S_OK : E_OUTOFMEMORY;
    case TYMED_FILE:
      return SHStrDupW(source.lpszFileName, &copy.lpszFileName);
    case TYMED_ISTREAM:
      if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &copy.pstm))) return E_OUTOFMEMORY;
      return CopyStream(source.pstm, copy.pstm);
    case TYMED_ISTORAGE:
      if (FAILED(StgCreateDocfile(nullptr, kTemporaryStorage, 0, &copy.pstg))) return E_OUTOFMEMORY;
      return CopyStorage(source.pstg, copy.pstg);
    default:
      return DV_E_TYMED;
  }
}

// ReleaseStgMedium deletes the file of a TYMED_FILE medium that has no release owner. A copy of the
// name does not own the file, so it gets an owner that does nothing.
struct FileKeeper : CComObjectRoot, IUnknown {
  COM_MAP(IUnknown);
};

}  // namespace

Format::Format(const FORMATETC& format) : m_format(DeepCopy(format)) {}

FORMATETC Format::Copy() const { return DeepCopy(m_format); }

HRESULT CopyMedium(const STGMEDIUM& source, CLIPFORMAT format, STGMEDIUM& copy) {
  Medium made;
  STGMEDIUM& target = *made.Put();
  target.tymed = source.tymed;
  if (source.tymed == TYMED_FILE) target.pUnkForRelease = Make<FileKeeper>().Detach();
  const HRESULT hr = CopyContent(source, format, target);
  if (SUCCEEDED(hr)) copy = made.Detach();
  return hr;
}

HRESULT CopyIntoMedium(const STGMEDIUM& source, const STGMEDIUM& target) {
  if (source.tymed != target.tymed) return DV_E_TYMED;
  switch (source.tymed) {
    case TYMED_HGLOBAL:
      return CopyGlobal(source.hGlobal, target.hGlobal);
    case TYMED_FILE:
      return CopyFileW(source.lpszFileName, target.lpszFileName, FALSE) ? S_OK : E_FAIL;
    case TYMED_ISTREAM:
      return CopyStream(source.pstm, target.pstm);
    case TYMED_ISTORAGE:
      return CopyStorage(source.pstg, target.pstg);
    default:
      return DV_E_TYMED;
  }
}
