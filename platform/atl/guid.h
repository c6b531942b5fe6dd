// GUIDs written as text and parsed at compile time.
#pragma once

#include <objbase.h>

#include <string>
#include <string_view>

namespace ATL {

// Takes "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"; a text of another length does not compile.
constexpr GUID Guid(const char (&text)[37]) {
  const auto hex = [&text](size_t at, size_t digits) {
    unsigned long value = 0;
    for (const char c : std::string_view(text + at, digits)) {
      value = value * 16 + (c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10);
    }
    return value;
  };
  GUID guid{hex(0, 8), static_cast<WORD>(hex(9, 4)), static_cast<WORD>(hex(14, 4)), {}};
  for (size_t i = 0; i < 8; ++i) {
    guid.Data4[i] = static_cast<BYTE>(hex((i < 2 ? 19 : 20) + 2 * i, 2));
  }
  return guid;
}

// The registry form, with braces.
inline std::wstring GuidToText(REFGUID guid) {
  wchar_t text[39] = {};
  StringFromGUID2(guid, text, ARRAYSIZE(text));
  return text;
}

}  // namespace ATL

// Makes __uuidof and IID_PPV_ARGS work for an interface. For use at global scope.
#define DECLARE_IID(Interface, text)                      \
  inline constexpr IID IID_##Interface = ATL::Guid(text); \
  template <>                                             \
  constexpr const GUID& __mingw_uuidof<Interface>() {     \
    return IID_##Interface;                               \
  }                                                       \
  template <>                                             \
  constexpr const GUID& __mingw_uuidof<Interface*>() {    \
    return IID_##Interface;                               \
  }                                                       \
  static_assert(std::is_base_of_v<IUnknown, Interface>)
