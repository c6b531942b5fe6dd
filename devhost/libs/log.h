// The plug-in's log lines, and the secrets that must not appear in them.
#pragma once

#include <mutex>
#include <set>
#include <unordered_set>

#include "devhost/host.h"
#include "host/log.h"
#include "host/strings.h"

namespace devhost {

// For any thread.
class HOST_API Log : public Service<> {
 public:
  // Each line reads "<level> <tag>: <text>". Only the newest megabyte or so is kept.
  CZQStringW Text() const;
  bool Contains(std::wstring_view text) const { return Text().Find(text) >= 0; }

  // Whoever hands the plug-in a key, cookie or signature names it here, in each form it may take.
  void AddSecret(const CZQStringW& secret);
  // The lines that showed one.
  std::vector<CZQStringW> Leaks() const;

  void Write(const tagLogObj& record, LPCWSTR tag, const CZQStringW& text);

 private:
  bool ShowsSecret(std::wstring_view line) const;

  mutable std::mutex m_lock;
  std::wstring m_text;
  std::set<CZQStringW> m_secrets;
  // So that a line costs the same however many there are: each transfer adds some.
  std::map<size_t, std::unordered_set<std::wstring_view>> m_secretsByLength;
  std::vector<CZQStringW> m_leaks;
};

}  // namespace devhost
