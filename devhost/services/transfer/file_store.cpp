/*
 * Stores files under the hex form of their SHA-1, so equal contents take up one file. Bytes get in
 * either by Put, which copies a local file, or by an upload: AllowUpload issues a key, AdmitUpload
 * checks it, and Complete verifies what arrived. Either way they collect in a partial file that
 * Keep moves into place. Downloads need a pass whose two secrets come back in the address and the
 * cookie.
 */
#include "devhost/services/transfer/file_store.h"

#include <fstream>

#include "devhost/libs/log.h"

namespace devhost {
namespace {

namespace fs = std::filesystem;
using Util::Encode::Encode16;

constexpr size_t kSecretBytes = 16;
constexpr size_t kCopyBufferBytes = 1 << 20;

// What stands where an address has its key.
CZQStringW KeyOfAddress(std::wstring_view address) {
  // The key is in hex, so its 16 bytes take 32 characters; whatever follows them is ignored.
  for (const std::wstring_view start : {L"/vrx_handler/", L"/vrx_video_pic/rkey="}) {
    if (address.starts_with(start)) return address.substr(start.size(), 2 * kSecretBytes);
  }
  return {};
}

}  // namespace

void FileHasher::Add(std::string_view bytes) {
  m_md5.Add(bytes);
  m_sha1.Add(bytes);
  // Once the first mebibyte has been hashed, m_headLeft is 0 and this is empty, however the bytes
  // were divided among the calls.
  const std::string_view head = bytes.substr(0, m_headLeft);
  m_head.Add(head);
  m_headLeft -= head.size();
}

FileHashes FileHasher::Finish() { return {m_md5.Finish(), m_sha1.Finish(), m_head.Finish()}; }

// The keys end with the run, so the partial files of unfinished uploads could not be continued.
FileStore::~FileStore() {
  for (const auto& [key, arrival] : m_arrivals) ::DeleteFileW(arrival.partial.c_str());
}

fs::path FileStore::PathOf(const std::string& sha1) const {
  return m_folder / Encode16(sha1).View();
}

bool FileStore::Holds(const std::string& sha1) const {
  std::error_code absent;
  return fs::is_regular_file(PathOf(sha1), absent);
}

std::optional<FileHashes> FileStore::Put(const fs::path& file) {
  std::ifstream source(file, std::ios::binary);
  if (!source) return std::nullopt;
  const fs::path partial = NewPartialPath();
  std::ofstream copy(partial, std::ios::binary);
  FileHasher hasher;
  // The last read usually falls short and ends the loop, but gcount still tells how much it got:
  // 1.5 MiB takes a full pass and a half-filled one.
  for (std::string buffer(kCopyBufferBytes, '\0'); source;) {
    source.read(buffer.data(), std::ssize(buffer));
    copy.write(buffer.data(), source.gcount());
    hasher.Add({buffer.data(), static_cast<size_t>(source.gcount())});
  }
  // Closing flushes the copy, so that a failed write shows in the test below, and lets go of the
  // file before it is moved.
  copy.close();
  const FileHashes hashes = hasher.Finish();
  // Reaching the end sets the fail bit too, so only bad() tells of a read error. The deletion that
  // follows clears up after a failure or a duplicate; after a move it finds nothing.
  const bool kept = copy && !source.bad() && Keep(partial, hashes.sha1);
  ::DeleteFileW(partial.c_str());
  return kept ? std::optional(hashes) : std::nullopt;
}

void FileStore::Remove(const std::string& sha1) { ::DeleteFileW(PathOf(sha1).c_str()); }

std::string FileStore::AllowUpload(const std::string& sha1, uint64_t size, const std::string& proof,
                                   std::function<void()> onStored) {
  std::string key = NewSecret();
  m_arrivals.emplace(key, Arrival{sha1, size, proof, std::move(onStored), NewPartialPath()});
  return key;
}

FileStore::Arrival* FileStore::AdmitUpload(const Bag& request) {
  const auto expected = m_arrivals.find(request.GetBytes("bufFileKey"));
  if (expected == m_arrivals.end()) return nullptr;
  Arrival& arrival = expected->second;
  const bool matches = request.GetBytes("bufFileHash") == arrival.proof &&
                       request.GetUInt64("u64FileSize") == arrival.size;
  return matches ? &arrival : nullptr;
}

bool FileStore::Complete(Arrival& arrival) {
  // The hash and the count are reset before the outcome is known, so the same key can serve
  // another attempt.
  const auto hash = std::exchange(arrival.hash, std::make_unique<Hash>(Hash::Sha1));
  const bool sent = std::exchange(arrival.received, 0) == arrival.size;
  // An uploader may skip sending bytes that the store already has. With 0 of 100 bytes received,
  // success depends on Holds alone, and onStored is still called.
  const bool stored = sent ? hash->Finish() == arrival.sha1 && Keep(arrival.partial, arrival.sha1)
                           : Holds(arrival.sha1);
  ::DeleteFileW(arrival.partial.c_str());
  if (stored && arrival.onStored) arrival.onStored();
  return stored;
}

FileStore::DownloadPass FileStore::AllowDownload(const std::string& sha1) {
  DownloadPass pass{NewSecret(), NewSecret()};
  m_downloads[Encode16(pass.urlKey)] = {sha1, L"VRX5K=" + Encode16(pass.cookie)};
  return pass;
}

std::optional<fs::path> FileStore::AdmitDownload(const Bag& request) const {
  // An address of neither form gives an empty key, which no pass has.
  const auto allowed = m_downloads.find(KeyOfAddress(request.GetString("strParam")));
  if (allowed == m_downloads.end() || request.GetString("strCookie") != allowed->second.cookie) {
    return std::nullopt;
  }
  return PathOf(allowed->second.sha1);
}

std::string FileStore::NewSecret() {
  std::string secret = RandomBytes(kSecretBytes);
  // The hex form is registered, since that is how a key appears in an address or a cookie.
  The<Log>().AddSecret(Encode16(secret));
  return secret;
}

fs::path FileStore::NewPartialPath() const {
  // Being in the store's own folder, a partial file can be moved into place by a mere rename.
  return m_folder / (Encode16(RandomBytes(kSecretBytes)) + L".partial").View();
}

bool FileStore::Keep(const fs::path& partial, const std::string& sha1) const {
  // MoveFileW fails if the target exists, so bytes that are already held count as kept without a
  // move.
  return Holds(sha1) || MoveFileW(partial.c_str(), PathOf(sha1).c_str());
}

}  // namespace devhost
