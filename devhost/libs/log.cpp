#include "devhost/libs/log.h"

#include <algorithm>
#include <cstdio>

namespace devhost {
namespace {

constexpr size_t kKeptCharacters = 1 << 19;

}  // namespace

CZQStringW Log::Text() const {
  const std::scoped_lock lock(m_lock);
  return m_text;
}

void Log::AddSecret(const CZQStringW& secret) {
  const std::scoped_lock lock(m_lock);
  if (!secret.IsEmpty()) m_secrets.insert(secret);
}

std::vector<CZQStringW> Log::Leaks() const {
  const std::scoped_lock lock(m_lock);
  return m_leaks;
}

void Log::Write(const tagLogObj& record, LPCWSTR tag, const CZQStringW& text) {
  const auto line = CZQStringW::Format(L"%d %s: %s\n", record.level, tag, text);
  const std::scoped_lock lock(m_lock);
  if (m_text.size() > 2 * kKeptCharacters) m_text.erase(0, kKeptCharacters);
  m_text += line.View();
  if (std::ranges::any_of(m_secrets, [&](const auto& secret) { return line.Find(secret) >= 0; })) {
    m_leaks.push_back(line);
  }
  if (Host::Current().Options().echoLog) fputs(Util::Convert::Utf8FromWS(line).c_str(), stderr);
}

}  // namespace devhost

void ZQLog_DoZQLogVW(const tagLogObj* record, LPCWSTR tag, LPCWSTR format, va_list args) {
  devhost::The<devhost::Log>().Write(*record, tag, CZQStringW::FormatV(format, args));
}
