#include "frame/hostsdk/target_claim.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "frame/hostsdk/handles.h"
#include "frame/hostsdk/paths.h"
#include "host/file_system.h"

namespace {

// Which file it is, whatever the name that it is reached by.
struct FileIdentity {
  DWORD volume;
  DWORD high;
  DWORD low;

  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const CZQStringW& path) {
  const UniqueHandle file(OrNull(CreateFileW(FS::ConvertToPureFile(path), 0,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, 0, nullptr)));
  BY_HANDLE_FILE_INFORMATION information = {};
  if (!file || !GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                      information.nFileIndexLow};
}

struct Claimed {
  CZQStringW spelling;                 // As the claim was written.
  std::optional<FileIdentity> before;  // What was there when it was taken.
};

std::mutex g_lock;
std::map<CZQStringW, Claimed> g_claims;  // By the canonical path when taken.

// Under the lock.
bool Insert(const CZQStringW& path, const CZQStringW& key) {
  return g_claims.try_emplace(key, Claimed{SpelledPath(path), IdentityOf(path)}).second;
}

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
  if (!Insert(path, key)) return {};
  TargetClaim claim;
  claim.m_hold = std::make_shared<const Hold>(path, std::move(key));
  return claim;
}

TargetClaim TargetClaim::TakeFree(const CZQStringW& path) {
  const std::scoped_lock lock(g_lock);
  const CZQStringW free = FindFree(path);
  if (!FitsPathLimit(free)) return {};
  CZQStringW key = CanonicalPath(free);
  Insert(free, key);
  TargetClaim claim;
  claim.m_hold = std::make_shared<const Hold>(free, std::move(key));
  return claim;
}

bool TargetClaim::IsClaimed(const CZQStringW& path) {
  const CZQStringW key = CanonicalPath(path);
  const std::scoped_lock lock(g_lock);
  return g_claims.contains(key);
}

bool MayTakePlace(const CZQStringW& target) {
  if (!FitsPathLimit(target)) return false;
  const CZQStringW now = CanonicalPath(target);
  const CZQStringW spelling = SpelledPath(target);
  const std::optional<FileIdentity> there = IdentityOf(target);
  const std::scoped_lock lock(g_lock);
  auto own = std::ranges::find(g_claims, spelling,
                               [](const auto& claim) { return claim.second.spelling; });
  if (own == g_claims.end()) own = g_claims.find(now);
  const auto holder = g_claims.find(now);
  if (holder != g_claims.end() && holder != own) return false;
  return own == g_claims.end() || !there || there == own->second.before;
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
