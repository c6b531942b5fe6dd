// The host's strings, their conversions and its resource texts.
#pragma once

#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "host/api.h"
#include "host/format.h"

class CZQBSTR;

// A wide string, one pointer wide. Copies share their characters. Never null; may hold NULs.
class HOST_API CZQStringW {
 public:
  CZQStringW() = default;
  CZQStringW(const wchar_t* text);  // Null reads as empty.
  CZQStringW(std::wstring_view text);
  CZQStringW(const std::wstring& text) : CZQStringW(std::wstring_view(text)) {}
  CZQStringW(const CZQBSTR& text);
  CZQStringW(const CZQStringW& other);
  CZQStringW(CZQStringW&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
  CZQStringW& operator=(CZQStringW other) noexcept {
    std::swap(m_text, other.m_text);
    return *this;
  }
  ~CZQStringW();

  template <class... Args>
  static CZQStringW Format(FormatFor<Args...> format, const Args&... args) {
    return FormatUnchecked(format.text, format_detail::Pass(args)...);
  }
  // For a format known only at run time. One that does not fit the arguments comes back as it is.
  template <class... Args>
  static CZQStringW FormatLoaded(const CZQStringW& format, const Args&... args) {
    if (!format_detail::Matches(format, {format_detail::KindOf<Args>()...})) return format;
    return FormatUnchecked(format, format_detail::Pass(args)...);
  }
  static CZQStringW FormatV(const wchar_t* format, va_list args);

  const wchar_t* GetString() const { return m_text ? m_text : L""; }
  std::wstring_view View() const;
  operator const wchar_t*() const { return GetString(); }
  operator std::wstring_view() const { return View(); }
  explicit operator bool() const = delete;
  BSTR AllocSysString() const;

  int GetLength() const { return static_cast<int>(View().size()); }
  bool IsEmpty() const { return !m_text; }

  // Positions and counts are clamped to the string; a search that fails gives -1.
  CZQStringW Left(int count) const;
  CZQStringW Right(int count) const;
  CZQStringW Mid(int first, int count = INT_MAX) const;
  int Find(std::wstring_view text, int from = 0) const;
  int ReverseFind(wchar_t character) const;
  int CompareNoCase(std::wstring_view other) const;

  // These change the string and return it.
  CZQStringW& Replace(std::wstring_view from, std::wstring_view to);
  CZQStringW& Trim();
  CZQStringW& MakeLower();
  CZQStringW& operator+=(const CZQStringW& tail) { return *this = Join(*this, tail); }

  friend CZQStringW operator+(const CZQStringW& a, const CZQStringW& b) { return Join(a, b); }
  friend bool operator==(const CZQStringW& a, const CZQStringW& b) { return a.View() == b.View(); }
  friend bool operator==(const CZQStringW& a, const wchar_t* b) {
    return a.View() == (b ? b : L"");
  }
  // Spelled out, or std::ranges::less would compare the two as pointers.
  friend bool operator<(const CZQStringW& a, const CZQStringW& b) { return a.View() < b.View(); }
  friend auto operator<=>(const CZQStringW& a, const CZQStringW& b) {
    return a.View() <=> b.View();
  }

 private:
  static CZQStringW FormatUnchecked(const wchar_t* format, ...);
  static CZQStringW Join(std::wstring_view head, std::wstring_view tail);

  wchar_t* m_text = nullptr;
};
ASSERT_32_BIT_SIZE(CZQStringW, 4);

template <>
struct std::hash<CZQStringW> : std::hash<std::wstring_view> {};

// The owner of a BSTR, mostly for out parameters. Texts are passed in as LPCWSTR.
class CZQBSTR {
 public:
  CZQBSTR() = default;
  explicit CZQBSTR(const CZQStringW& text) : m_text(text.AllocSysString()) {}
  CZQBSTR(CZQBSTR&& other) noexcept : m_text(other.Detach()) {}
  CZQBSTR& operator=(CZQBSTR other) noexcept {
    std::swap(m_text, other.m_text);
    return *this;
  }
  ~CZQBSTR() { SysFreeString(m_text); }

  BSTR Get() const { return m_text; }
  BSTR Detach() { return std::exchange(m_text, nullptr); }
  BSTR* Put() {
    SysFreeString(Detach());
    return &m_text;
  }
  std::wstring_view View() const { return {m_text ? m_text : L"", SysStringLen(m_text)}; }

 private:
  BSTR m_text = nullptr;
};

// Fills a template's "$NAME$" places with named properties. Unknown names are left standing.
class HOST_API CFmtString {
 public:
  CFmtString& PropertyStr(const CZQStringW& name, const CZQStringW& value);
  CFmtString& PropertyDWord(const CZQStringW& name, DWORD value);
  CFmtString& PropertyLong(const CZQStringW& name, long value);
  CZQStringW DoFormat(std::wstring_view pattern) const;

 private:
  std::map<CZQStringW, CZQStringW> m_properties;
};

// The resource text of `key` among those of the plug-in `module`; empty when there is none.
HOST_API CZQStringW ZQLoadString(LPCWSTR key, LPCWSTR module);

namespace Util::Convert {

HOST_API CZQStringW Utf8ToWS(std::string_view text);
HOST_API std::string Utf8FromWS(std::wstring_view text);
HOST_API CZQStringW AnsiToUnicode(std::string_view text);

// Decimal, with an optional sign. Any other text, or one out of range, gives FALSE and 0.
HOST_API BOOL StringToInt(std::wstring_view text, int32_t& value);
HOST_API BOOL StringToInt64(std::wstring_view text, int64_t& value);

}  // namespace Util::Convert

namespace Util::Encode {

// Lower-case hexadecimal.
HOST_API CZQStringW Encode16(std::string_view bytes);
// The MD5 of the text, as bytes.
HOST_API std::string GetStringHash(std::wstring_view text);
HOST_API DWORD Crc32(DWORD seed, std::string_view bytes);

}  // namespace Util::Encode
