#include "frame/hostsdk/percent_encoding.h"

namespace {

bool IsUnreserved(char byte) {
  constexpr std::string_view kMarks = "-._~";
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || kMarks.find(byte) != kMarks.npos;
}

}  // namespace

CZQStringW PercentEncode(const CZQStringW& text, std::string_view alsoPlain) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::wstring encoded;
  for (const char byte : Util::Convert::Utf8FromWS(text.View())) {
    if (IsUnreserved(byte) || alsoPlain.find(byte) != alsoPlain.npos) {
      encoded += static_cast<wchar_t>(byte);
      continue;
    }
    const auto value = static_cast<unsigned char>(byte);
    encoded +=
        {L'%', static_cast<wchar_t>(kHex[value >> 4]), static_cast<wchar_t>(kHex[value & 15])};
  }
  return encoded;
}
