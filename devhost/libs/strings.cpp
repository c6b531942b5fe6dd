#include "host/strings.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cwctype>

#include "devhost/libs/hash.h"

namespace {

// Lies just before a string's characters.
struct StringHeader {
  std::atomic<long> references;
  uint32_t length;
};

StringHeader* HeaderOf(wchar_t* text) { return reinterpret_cast<StringHeader*>(text) - 1; }

// Null for no characters.
wchar_t* Allocate(size_t length) {
  if (length == 0) return nullptr;
  void* block = operator new(sizeof(StringHeader) + (length + 1) * sizeof(wchar_t));
  auto* text = reinterpret_cast<wchar_t*>(new (block) StringHeader{1, uint32_t(length)} + 1);
  text[length] = L'\0';
  return text;
}

int ToPosition(size_t found) { return found == std::wstring_view::npos ? -1 : int(found); }

CZQStringW Widen(UINT codePage, std::string_view text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                  wide.data(), static_cast<int>(wide.size())));
  return wide;
}

template <class Number>
BOOL ParseDecimal(std::wstring_view text, Number& value) {
  if (text.starts_with(L'+')) text.remove_prefix(1);
  const std::string digits = Util::Convert::Utf8FromWS(text);
  const char* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(digits.data(), last, value);
  if (error == std::errc() && end == last) return TRUE;
  value = 0;
  return FALSE;
}

}  // namespace

CZQStringW::CZQStringW(const wchar_t* text) : CZQStringW(std::wstring_view(text ? text : L"")) {}

CZQStringW::CZQStringW(std::wstring_view text) : m_text(Allocate(text.size())) {
  std::ranges::copy(text, m_text);
}

CZQStringW::CZQStringW(const CZQBSTR& text) : CZQStringW(text.View()) {}

CZQStringW::CZQStringW(const CZQStringW& other) : m_text(other.m_text) {
  if (m_text) ++HeaderOf(m_text)->references;
}

CZQStringW::~CZQStringW() {
  if (m_text && --HeaderOf(m_text)->references == 0) operator delete(HeaderOf(m_text));
}

CZQStringW CZQStringW::FormatV(const wchar_t* format, va_list args) {
  va_list measured;
  va_copy(measured, args);
  const size_t length = std::max(_vscwprintf(format, measured), 0);
  va_end(measured);

  CZQStringW text;
  text.m_text = Allocate(length);
  if (length > 0) _vsnwprintf(text.m_text, length + 1, format, args);
  return text;
}

CZQStringW CZQStringW::FormatUnchecked(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  CZQStringW text = FormatV(format, args);
  va_end(args);
  return text;
}

CZQStringW CZQStringW::Join(std::wstring_view head, std::wstring_view tail) {
  CZQStringW text;
  text.m_text = Allocate(head.size() + tail.size());
  std::ranges::copy(tail, std::ranges::copy(head, text.m_text).out);
  return text;
}

std::wstring_view CZQStringW::View() const {
  return {GetString(), m_text ? HeaderOf(m_text)->length : 0};
}

BSTR CZQStringW::AllocSysString() const { return SysAllocStringLen(GetString(), GetLength()); }

CZQStringW CZQStringW::Left(int count) const { return Mid(0, count); }

CZQStringW CZQStringW::Right(int count) const { return Mid(GetLength() - std::max(count, 0)); }

CZQStringW CZQStringW::Mid(int first, int count) const {
  return View().substr(std::clamp(first, 0, GetLength()), std::max(count, 0));
}

int CZQStringW::Find(std::wstring_view text, int from) const {
  return ToPosition(View().find(text, std::max(from, 0)));
}

int CZQStringW::ReverseFind(wchar_t character) const { return ToPosition(View().rfind(character)); }

int CZQStringW::CompareNoCase(std::wstring_view other) const {
  return CompareStringOrdinal(GetString(), GetLength(), other.empty() ? L"" : other.data(),
                              static_cast<int>(other.size()), TRUE) -
         CSTR_EQUAL;
}

CZQStringW& CZQStringW::Replace(std::wstring_view from, std::wstring_view to) {
  if (from.empty()) return *this;
  std::wstring text;
  std::wstring_view rest = View();
  for (size_t at; (at = rest.find(from)) != rest.npos; rest.remove_prefix(at + from.size())) {
    text.append(rest.substr(0, at)).append(to);
  }
  return *this = text.append(rest);
}

CZQStringW& CZQStringW::Trim() {
  std::wstring_view text = View();
  while (!text.empty() && iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && iswspace(text.back())) text.remove_suffix(1);
  return *this = text;
}

CZQStringW& CZQStringW::MakeLower() {
  std::wstring text(View());
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return *this = text;
}

CFmtString& CFmtString::PropertyStr(const CZQStringW& name, const CZQStringW& value) {
  m_properties[name] = value;
  return *this;
}

CFmtString& CFmtString::PropertyDWord(const CZQStringW& name, DWORD value) {
  return PropertyStr(name, std::to_wstring(value));
}

CFmtString& CFmtString::PropertyLong(const CZQStringW& name, long value) {
  return PropertyStr(name, std::to_wstring(value));
}

// One pass, so that a value which looks like a place stays as it is.
CZQStringW CFmtString::DoFormat(std::wstring_view pattern) const {
  std::wstring text;
  while (!pattern.empty()) {
    const size_t end = pattern.front() == L'$' ? pattern.find(L'$', 1) : pattern.npos;
    const auto property =
        end == pattern.npos ? m_properties.end() : m_properties.find(pattern.substr(1, end - 1));
    const bool known = property != m_properties.end();
    text += known ? property->second.View() : pattern.substr(0, 1);
    pattern.remove_prefix(known ? end + 1 : 1);
  }
  return text;
}

CZQStringW Util::Convert::Utf8ToWS(std::string_view text) { return Widen(CP_UTF8, text); }

CZQStringW Util::Convert::AnsiToUnicode(std::string_view text) { return Widen(CP_ACP, text); }

std::string Util::Convert::Utf8FromWS(std::wstring_view text) {
  std::string utf8(text.size() * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                  utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr));
  return utf8;
}

BOOL Util::Convert::StringToInt(std::wstring_view text, int32_t& value) {
  return ParseDecimal(text, value);
}

BOOL Util::Convert::StringToInt64(std::wstring_view text, int64_t& value) {
  return ParseDecimal(text, value);
}

CZQStringW Util::Encode::Encode16(std::string_view bytes) {
  constexpr std::wstring_view kDigits = L"0123456789abcdef";
  std::wstring hex;
  for (const unsigned char byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  return hex;
}

std::string Util::Encode::GetStringHash(std::wstring_view text) {
  return devhost::Hash(devhost::Hash::Md5).Add(Convert::Utf8FromWS(text)).Finish();
}

DWORD Util::Encode::Crc32(DWORD seed, std::string_view bytes) {
  return crc32_z(seed, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}
