/*
 * Takes the words of a command line from the front of a queue, so a command must ask for them in
 * the order it accepts them. The option methods build on one another: a number option takes an
 * option, which takes a flag and then the next word. A flag or option that is not next leaves the
 * queue alone, while a missing or unfit word throws a UsageError.
 */
#include "devhost/app/arguments.h"

namespace devhost {

bool Arguments::TakeFlag(LPCWSTR name) {
  const bool found = !Empty() && m_words.front() == name;
  if (found) m_words.pop_front();
  return found;
}

std::optional<CZQStringW> Arguments::TakeOption(LPCWSTR name) {
  if (!TakeFlag(name)) return std::nullopt;
  return Take(CZQStringW(L"the value of ") + name);
}

std::optional<uint64_t> Arguments::TakeNumberOption(LPCWSTR name, uint64_t least, uint64_t most) {
  const auto text = TakeOption(name);
  if (!text) return std::nullopt;
  int64_t number = 0;
  // The parsed number is signed and the bounds are not: with a plain comparison -1 would turn into
  // 2^64 - 1 and pass as more than `least`.
  if (!Util::Convert::StringToInt64(*text, number) || std::cmp_less(number, least) ||
      std::cmp_greater(number, most)) {
    throw UsageError{CZQStringW::Format(L"%s takes a number from %I64u to %I64u, not '%s'", name,
                                        least, most, *text)};
  }
  return number;
}

CZQStringW Arguments::Take(LPCWSTR what) {
  if (Empty()) throw UsageError{CZQStringW(what) + L" is missing"};
  CZQStringW word = m_words.front();
  m_words.pop_front();
  return word;
}

std::filesystem::path Arguments::TakePath(LPCWSTR what) { return CallersPath(Take(what)); }

void Arguments::ExpectEnd() const {
  if (!Empty()) throw UsageError{L"unexpected '" + m_words.front() + L"'"};
}

std::filesystem::path CallersPath(const CZQStringW& path) {
  if (path.IsEmpty()) throw UsageError{L"a path is empty"};
  // A literal path is the file system's as it stands, and absolute() would read it as a plain one.
  const std::wstring_view text = path.View();
  if (text.starts_with(L"\\\\?\\") || text.starts_with(L"\\??\\")) return text;
  return std::filesystem::absolute(text);
}

}  // namespace devhost
