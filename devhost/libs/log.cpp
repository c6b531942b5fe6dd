/*
 * Formats the plug-in's log lines, keeps the newest text and records each line that shows a known
 * secret. One lock guards the text, the secrets and the leaks.
 */
#include "devhost/libs/log.h"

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
  if (secret.IsEmpty()) return;
  // The views point into the nodes of m_secrets, which don't move as the set grows; erasing from
  // it would leave them dangling.
  const std::wstring_view kept = *m_secrets.insert(secret).first;
  m_secretsByLength[kept.size()].insert(kept);
}

bool Log::ShowsSecret(std::wstring_view line) const {
  for (const auto& [length, secrets] : m_secretsByLength) {
    // Looks up each stretch of the line that is as long as some secret.
    for (size_t at = 0; at + length <= line.size(); ++at) {
      if (secrets.contains(line.substr(at, length))) return true;
    }
  }
  return false;
}

std::vector<CZQStringW> Log::Leaks() const {
  const std::scoped_lock lock(m_lock);
  return m_leaks;
}

void Log::Write(const tagLogObj& record, LPCWSTR tag, const CZQStringW& text) {
  const auto line = CZQStringW::Format(L"%d %s: %s\n", record.level, tag, text);
  const std::scoped_lock lock(m_lock);
  // Drops the older half in one go, rather than a little with each line.
  if (m_text.size() > 2 * kKeptCharacters) m_text.erase(0, kKeptCharacters);
  m_text += line.View();
  if (ShowsSecret(line)) m_leaks.push_back(line);
  if (Host::Current().Options().echoLog) fputs(Util::Convert::Utf8FromWS(line).c_str(), stderr);
}

}  // namespace devhost

void ZQLog_DoZQLogVW(const tagLogObj* record, LPCWSTR tag, LPCWSTR format, va_list args) {
  devhost::The<devhost::Log>().Write(*record, tag, CZQStringW::FormatV(format, args));
}
