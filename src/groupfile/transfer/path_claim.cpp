#include "groupfile/transfer/path_claim.h"

#include <mutex>
#include <set>

#include "host/file_system.h"

namespace {

std::mutex g_lock;
std::multiset<std::wstring> g_claims;

std::wstring KeyOf(const CZQStringW& path) {
  return std::wstring(FS::ConvertToPureFile(path).MakeLower().View());
}

}  // namespace

PathClaim::PathClaim(const CZQStringW& path) : m_key(KeyOf(path)) {
  const std::scoped_lock lock(g_lock);
  g_claims.insert(m_key);
}

PathClaim::~PathClaim() {
  const std::scoped_lock lock(g_lock);
  g_claims.extract(m_key);
}

bool PathClaim::IsClaimed(const CZQStringW& path) {
  const std::wstring key = KeyOf(path);
  const std::scoped_lock lock(g_lock);
  return g_claims.contains(key);
}

bool IsOnDisk(const CZQStringW& path) {
  tagZQFileStatus status = {};
  return FS::GetStatus(path, status);
}

CZQStringW FindUnclaimedPath(const CZQStringW& path) {
  const CZQStringW stem = Util::FS::GetParentFolder(path) + Util::FS::GetFilePrefix(path);
  const CZQStringW ending = path.Mid(stem.GetLength());
  CZQStringW candidate = path;
  for (UINT number = 1; IsOnDisk(candidate) || PathClaim::IsClaimed(candidate); ++number) {
    candidate = CZQStringW::Format(L"%s(%u)%s", stem, number, ending);
  }
  return candidate;
}
