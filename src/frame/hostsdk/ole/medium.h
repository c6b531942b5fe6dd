// Owners and deep copies of OLE's format and medium records.
#pragma once

#include <ole2.h>

#include <utility>

class Medium {
 public:
  Medium() = default;
  // Takes over the caller's medium.
  explicit Medium(const STGMEDIUM& medium) : m_medium(medium) {}
  Medium(Medium&& other) noexcept : m_medium(other.Detach()) {}
  Medium& operator=(Medium other) noexcept {
    std::swap(m_medium, other.m_medium);
    return *this;
  }
  ~Medium() { ReleaseStgMedium(&m_medium); }

  const STGMEDIUM& Get() const { return m_medium; }
  STGMEDIUM Detach() { return std::exchange(m_medium, {}); }
  STGMEDIUM* Put() {
    *this = Medium();
    return &m_medium;
  }

 private:
  STGMEDIUM m_medium = {};
};

// A format with its own copy of the target device.
class Format {
 public:
  explicit Format(const FORMATETC& format);
  Format(const Format& other) : Format(other.m_format) {}
  Format& operator=(Format other) noexcept {
    std::swap(m_format, other.m_format);
    return *this;
  }
  ~Format() { CoTaskMemFree(m_format.ptd); }

  const FORMATETC& Get() const { return m_format; }
  // A copy whose target device the caller frees.
  FORMATETC Copy() const;

 private:
  FORMATETC m_format;
};

// The whole content in a global block: how dropped files and the like travel.
constexpr FORMATETC GlobalFormat(CLIPFORMAT format) {
  return {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// `copy` shares nothing with `source`, and is written only on success.
HRESULT CopyMedium(const STGMEDIUM& source, CLIPFORMAT format, STGMEDIUM& copy);
// Writes the content into a medium of the same type that the caller has allocated.
HRESULT CopyIntoMedium(const STGMEDIUM& source, const STGMEDIUM& target);
