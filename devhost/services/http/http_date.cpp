#include "devhost/services/http/http_date.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace devhost {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

int MonthOf(std::string_view name) {
  const auto found = std::ranges::find(kMonths, name);
  return found == kMonths.end() ? 0 : static_cast<int>(found - kMonths.begin()) + 1;
}

// A two-digit year is the latest one with those digits that is not more than 50 years ahead.
int CenturyYear(int year) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  const int whole = now.wYear - now.wYear % 100 + year;
  return whole > now.wYear + 50 ? whole - 100 : whole;
}

std::optional<int64_t> SecondsOf(int year, int month, int day, int hour, int minute, int second) {
  if (month == 0 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  // A leap second is the last second of its minute.
  const SYSTEMTIME time = {static_cast<WORD>(year),
                           static_cast<WORD>(month),
                           0,
                           static_cast<WORD>(day),
                           static_cast<WORD>(hour),
                           static_cast<WORD>(minute),
                           static_cast<WORD>(std::min(second, 59)),
                           0};
  FILETIME since1601;
  if (!SystemTimeToFileTime(&time, &since1601)) return std::nullopt;  // Checks the day too.
  const int64_t ticks =
      static_cast<int64_t>(since1601.dwHighDateTime) << 32 | since1601.dwLowDateTime;
  return ticks / kTicksPerSecond;
}

}  // namespace

std::optional<int64_t> ParseHttpDate(const CZQStringW& text) {
  const std::wstring_view wide = text.View();
  if (std::ranges::any_of(wide, [](wchar_t c) { return c < L' ' || c > L'~'; })) {
    return std::nullopt;
  }
  const std::string date(wide.begin(), wide.end());
  char day[10] = {};
  char month[4] = {};
  int year = 0, dayOfMonth = 0, hour = 0, minute = 0, second = 0;
  int end = 0;
  const auto whole = [&](int matched, int fields) {
    return matched == fields && std::cmp_equal(end, date.size());
  };
  // "Sun, 06 Nov 1994 08:49:37 GMT"
  if (whole(sscanf(date.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", day,
                   &dayOfMonth, month, &year, &hour, &minute, &second, &end),
            7) &&
      IsOneOf(kDays, day) && date.size() == 29) {
    return SecondsOf(year, MonthOf(month), dayOfMonth, hour, minute, second);
  }
  // "Sunday, 06-Nov-94 08:49:37 GMT"
  end = 0;
  if (whole(sscanf(date.c_str(), "%9[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d GMT%n", day,
                   &dayOfMonth, month, &year, &hour, &minute, &second, &end),
            7) &&
      IsOneOf(kLongDays, day)) {
    return SecondsOf(CenturyYear(year), MonthOf(month), dayOfMonth, hour, minute, second);
  }
  // "Sun Nov  6 08:49:37 1994"
  end = 0;
  if (whole(sscanf(date.c_str(), "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", day, month,
                   &dayOfMonth, &hour, &minute, &second, &year, &end),
            7) &&
      IsOneOf(kDays, day) && date.size() == 24) {
    return SecondsOf(year, MonthOf(month), dayOfMonth, hour, minute, second);
  }
  return std::nullopt;
}

bool IsStrongDate(const CZQStringW& lastModified, const CZQStringW& answered) {
  const auto modified = ParseHttpDate(lastModified);
  const auto date = ParseHttpDate(answered);
  return modified && date && *modified + 1 <= *date;
}

}  // namespace devhost
