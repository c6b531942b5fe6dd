// printf formats that are checked against their arguments, so that no string object, and no number
// of the wrong width, ever reaches a variable argument list.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace format_detail {

enum class Kind { WideText, NarrowText, Int32, Int64, Real, Pointer, Invalid };

// What an argument is passed as.
template <class T>
auto Pass(const T& value) {
  if constexpr (std::is_convertible_v<const T&, const wchar_t*>) {
    return static_cast<const wchar_t*>(value);
  } else if constexpr (requires { value.c_str(); }) {
    return value.c_str();
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else {
    return value;
  }
}

template <class T>
constexpr Kind KindOf() {
  using Passed = decltype(Pass(std::declval<const T&>()));
  if (std::is_same_v<Passed, const wchar_t*>) return Kind::WideText;
  if (std::is_convertible_v<Passed, const char*>) return Kind::NarrowText;
  if (std::is_integral_v<Passed>) return sizeof(Passed) == 8 ? Kind::Int64 : Kind::Int32;
  if (std::is_floating_point_v<Passed>) return Kind::Real;
  return std::is_pointer_v<Passed> ? Kind::Pointer : Kind::Invalid;
}

// Consumes what follows a '%' and says what argument it asks for.
constexpr Kind TakeConversion(std::wstring_view& rest) {
  const auto take = [&rest](std::wstring_view prefix) {
    const bool found = rest.starts_with(prefix);
    if (found) rest.remove_prefix(prefix.size());
    return found;
  };
  const auto takeOneOf = [&rest](std::wstring_view set) {
    const bool found = !rest.empty() && set.find(rest.front()) != set.npos;
    if (found) rest.remove_prefix(1);
    return found;
  };
  while (takeOneOf(L"0123456789.-+# ")) {
  }
  if (take(L"I64") || take(L"ll")) return takeOneOf(L"diuxX") ? Kind::Int64 : Kind::Invalid;
  if (take(L"hs") || take(L"S")) return Kind::NarrowText;
  takeOneOf(L"lh");
  if (takeOneOf(L"diuxXc")) return Kind::Int32;
  if (takeOneOf(L"feg")) return Kind::Real;
  if (take(L"s")) return Kind::WideText;
  return take(L"p") ? Kind::Pointer : Kind::Invalid;
}

constexpr bool Matches(std::wstring_view format, std::initializer_list<Kind> arguments) {
  const Kind* next = arguments.begin();
  while (!format.empty()) {
    const bool conversion = format.front() == L'%';
    format.remove_prefix(1);
    if (!conversion) continue;
    if (format.starts_with(L'%')) {
      format.remove_prefix(1);
    } else if (const Kind wanted = TakeConversion(format);
               wanted == Kind::Invalid || next == arguments.end() || *next++ != wanted) {
      return false;
    }
  }
  return next == arguments.end();
}

void FormatDoesNotMatchItsArguments();

template <class... Args>
struct Checked {
  consteval Checked(const wchar_t* format) : text(format) {
    if (!Matches(format, {KindOf<Args>()...})) FormatDoesNotMatchItsArguments();
  }
  const wchar_t* text;
};

}  // namespace format_detail

// "%s" takes a wide text or string, "%hs" a narrow one, "%d" 32 bits and "%I64d" 64 bits.
template <class... Args>
using FormatFor = format_detail::Checked<std::type_identity_t<Args>...>;
