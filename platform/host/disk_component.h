// The disk component, an ActiveX control beside the host, and how texts travel to and from it.
#pragma once

#include <algorithm>
#include <optional>

#include "host/cipher.h"
#include "host/strings.h"

inline constexpr wchar_t kDiskComponentFile[] = L"Pondlet.dll";
inline constexpr CLSID CLSID_MivoPondlet = ATL::Guid("FD0370BF-83A7-4139-90FF-BC12B3B85D5D");

struct IMivoPondlet : IDispatch {
  // Answered, later, by the event Started.
  STDMETHOD(Start)(DWORD uin, BSTR releasePath, DWORD random) PURE;
  STDMETHOD(Reset)() PURE;
  // All three are enciphered.
  STDMETHOD(SetUserState)(BSTR nickname, BSTR state, BSTR signature) PURE;
  STDMETHOD(Show)(BOOL show) PURE;
};
DECLARE_IID(IMivoPondlet, "67813DE8-B9C3-44B2-811E-C6340E20441B");

// Each event has one argument.
enum class DiskEvent : DISPID {
  Started = 1,      // VT_I4: 0 when ready, anything else when the disk client is missing.
  StateWanted = 2,  // VT_I4: the uin.
  Report = 3,       // VT_BSTR: an enciphered report id.
};

struct _IMivoPondletEvents : IDispatch {};
DECLARE_IID(_IMivoPondletEvents, "E98B7882-9F3E-4ACC-97C9-A3455CC60976");

// Both sides make one from the arguments of Start. An enciphered text may hold NULs.
class DiskCipher {
 public:
  DiskCipher(DWORD uin, DWORD random) {
    const CZQStringW digits = CZQStringW::Format(L"%08u", uin).Left(8) +
                              CZQStringW::Format(L"%08u", random * 1499 + 20011);
    std::ranges::copy(digits.View().substr(0, m_key.size()), m_key.begin());
  }

  std::optional<CZQStringW> EncryptText(std::wstring_view text) const {
    return Run(zu_symmetry_encrypt2, text);
  }
  std::optional<CZQStringW> DecryptText(std::wstring_view text) const {
    return Run(zu_symmetry_decrypt2, text);
  }

 private:
  template <class Cipher>
  std::optional<CZQStringW> Run(Cipher cipher, std::wstring_view text) const {
    const int length = static_cast<int>(text.size() * sizeof(wchar_t));
    int room = zu_symmetry_encrypt2_len(length);
    std::wstring out(room / sizeof(wchar_t) + 1, L'\0');
    if (!cipher(text.data(), length, m_key, out.data(), &room)) return std::nullopt;
    return out.substr(0, room / sizeof(wchar_t));
  }

  CipherKey m_key = {};
};
