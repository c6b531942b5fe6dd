// The words of a command line, taken one by one.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>

#include "host/strings.h"

namespace devhost {

// Ends the program with the message and exit code 2.
struct UsageError {
  CZQStringW message;
};

// Each of these throws a UsageError where the words do not fit.
class Arguments {
 public:
  Arguments(int argc, wchar_t** argv) : m_words(argv + 1, argv + argc) {}

  bool Empty() const { return m_words.empty(); }
  bool AtOption() const { return !Empty() && m_words.front().View().starts_with(L"--"); }

  // These look only at the next word.
  bool TakeFlag(LPCWSTR name);
  std::optional<CZQStringW> TakeOption(LPCWSTR name);
  std::optional<uint64_t> TakeNumberOption(LPCWSTR name, uint64_t least, uint64_t most);

  // `what` names the word in the complaint when it is missing.
  CZQStringW Take(LPCWSTR what);
  std::filesystem::path TakePath(LPCWSTR what);
  void ExpectEnd() const;

 private:
  std::deque<CZQStringW> m_words;
};

// A path as the caller writes it, absolute or relative, as an absolute Windows path.
std::filesystem::path CallersPath(const CZQStringW& path);

}  // namespace devhost
