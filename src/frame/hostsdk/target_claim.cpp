#include "frame/hostsdk/target_claim.h"

#include <mutex>
#include <set>

#include "frame/hostsdk/paths.h"
#include "host/file_system.h"

namespace {

std::mutex g_lock;
std::set<CZQStringW> g_claims;  // Canonical paths.

// Under the lock.
CZQStringW FindFree(const CZQStringW& path) {
  const CZQStringW stem = Util::FS::GetParentFolder(path) + Util::FS::GetFilePrefix(path);
  const CZQStringW ending = path.Mid(stem.GetLength());
  CZQStringW candidate = path;
  for (UINT number = 1; IsOnDisk(candidate) || g_claims.contains(CanonicalPath(candidate));
       ++number) {
    candidate = CZQStringW::Format(L"%s(%u)%s", stem, number, ending);
  }
  return candidate;
}

}  // namespace

struct TargetClaim::Hold {
  Hold(CZQStringW path, CZQStringW key) : path(std::move(path)), key(std::move(key)) {}
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  ~Hold() {
    const std::scoped_lock lock(g_lock);
    g_claims.erase(key);
  }

  const CZQStringW path;
  const CZQStringW key;
};

TargetClaim TargetClaim::Take(const CZQStringW& path) {
  if (!FitsPathLimit(path)) return {};
  CZQStringW key = CanonicalPath(path);
  const std::scoped_lock lock(g_lock);
  if (!g_claims.insert(key).second) return {};
  TargetClaim claim;
  claim.m_hold = std::make_shared<const Hold>(path, std::move(key));
  return claim;
}

TargetClaim TargetClaim::TakeFree(const CZQStringW& path) {
  const std::scoped_lock lock(g_lock);
  const CZQStringW free = FindFree(path);
  if (!FitsPathLimit(free)) return {};
  CZQStringW key = CanonicalPath(free);
  g_claims.insert(key);
  TargetClaim claim;
  claim.m_hold = std::make_shared<const Hold>(free, std::move(key));
  return claim;
}

bool TargetClaim::IsClaimed(const CZQStringW& path) {
  const CZQStringW key = CanonicalPath(path);
  const std::scoped_lock lock(g_lock);
  return g_claims.contains(key);
}

CZQStringW TargetClaim::Path() const { return m_hold ? m_hold->path : CZQStringW(); }

bool IsOnDisk(const CZQStringW& path) {
  tagZQFileStatus status = {};
  return FS::GetStatus(path, status);
}

CZQStringW FindUnclaimedPath(const CZQStringW& path) {
  const std::scoped_lock lock(g_lock);
  return FindFree(path);
}
