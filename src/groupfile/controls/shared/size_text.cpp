/*
 * Splits a size text at the first character that is neither digit nor point, reads the part before
 * it as a decimal and scales it by the unit after it, in steps of 1024.
 */
#include "groupfile/controls/shared/size_text.h"

#include <cmath>

#include "host/strings.h"

namespace {

constexpr int kBitsPerUnit = 10;
constexpr double kTooLarge = 0x1p64;

// 0 for bytes, 1 for KB and so on.
int PowerOfUnit(std::wstring_view afterNumber) {
  constexpr std::wstring_view kUnits = L"BKMGT";
  // Two characters are tried, so one separator may stand before the unit: in " KB" the space
  // matches nothing and K gives 1.
  for (const wchar_t letter : afterNumber.substr(0, 2)) {
    const size_t power = kUnits.find(towupper(letter));
    if (power != kUnits.npos) return static_cast<int>(power);
  }
  return 0;
}

double ReadDecimal(std::wstring_view number) {
  double digits = 0;
  double scale = 1;
  bool inFraction = false;
  for (const wchar_t character : number) {
    if (character != L'.') {
      digits = digits * 10 + (character - L'0');
      if (inFraction) scale *= 10;
    } else if (std::exchange(inFraction, true)) {
      break;
    }
  }
  return digits / scale;
}

}  // namespace

uint64_t ParseFileSizeText(std::wstring_view text) {
  const size_t end = text.find_first_not_of(L"0123456789.");
  if (end == text.npos) return 0;
  // "1.5 KB" is read as 15 / 10 and scaled by 2^10, which gives 1536.
  const double bytes =
      std::ldexp(ReadDecimal(text.substr(0, end)), kBitsPerUnit * PowerOfUnit(text.substr(end)));
  // Converting a double of 2^64 or more to uint64_t is undefined, so such a size gives 0.
  return bytes < kTooLarge ? static_cast<uint64_t>(bytes) : 0;
}
