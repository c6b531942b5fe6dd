/*
 * Keeps the list of shared files in memory, with a record on disk for each, while the bytes
 * themselves lie in the FileStore. The constructor loads the records; after that Enter and Remove
 * change the map and the disk together. Share runs the whole path for a local file: Store copies
 * and hashes it, and Announce stamps it, enters it and tells onAnnounced. An upload takes the
 * steps apart, entering first and announcing later.
 */
#include "devhost/services/transfer/group_space.h"

#include <algorithm>

#include "devhost/services/transfer/record_folder.h"
#include "host/loop.h"

namespace devhost {
namespace {

RecordFolder Records() { return RecordFolder(Host::Current().SharedFolder(L"space")); }

Json::Value ToRecord(const SharedFile& file) {
  Json::Value record;
  record["name"] = TextMember(file.name);
  record["sender"] = uint64_t{file.sender};
  record["group"] = uint64_t{file.groupUin};
  record["folder"] = TextMember(file.folder);
  record["bus"] = uint64_t{file.busId};
  record["size"] = file.size;
  record["md5"] = BytesMember(file.hashes.md5);
  record["sha1"] = BytesMember(file.hashes.sha1);
  record["head"] = BytesMember(file.hashes.head);
  record["time"] = uint64_t{file.time};
  record["random"] = uint64_t{file.random};
  record["order"] = file.order;
  return record;
}

// The id is not in the record itself but is the name under which it was saved.
SharedFile FromRecord(const CZQStringW& id, const Json::Value& record) {
  const auto dword = [&](const char* key) { return static_cast<DWORD>(NumberOf(record[key])); };
  return {.name = TextOf(record["name"]),
          .sender = dword("sender"),
          .groupUin = dword("group"),
          .folder = TextOf(record["folder"]),
          .busId = dword("bus"),
          .id = id,
          .size = NumberOf(record["size"]),
          .hashes = {BytesOf(record["md5"]), BytesOf(record["sha1"]), BytesOf(record["head"])},
          .time = dword("time"),
          .random = dword("random"),
          .order = NumberOf(record["order"])};
}

// The lowest bit is set because a random of 0 means "not announced": 0 becomes 1, and 6 becomes 7.
DWORD NewRandom() { return Util::Encode::Crc32(0, RandomBytes(sizeof(DWORD))) | 1; }

}  // namespace

GroupSpace::GroupSpace() {
  for (const auto& [id, record] : Records().Load()) {
    const SharedFile& file = m_files[id] = FromRecord(id, record);
    // Numbering goes on after the highest saved order: after 3 and 7 the next file gets 8.
    m_lastOrder = std::max(m_lastOrder, file.order);
  }
}

std::vector<SharedFile> GroupSpace::Files(DWORD groupUin) const {
  std::vector<SharedFile> files;
  for (const auto& [id, file] : m_files) {
    if (file.groupUin == groupUin) files.push_back(file);
  }
  // The map is sorted by id, and ids are random, so the age has to come from the order.
  std::ranges::sort(files, {}, &SharedFile::order);
  return files;
}

const SharedFile* GroupSpace::Find(DWORD groupUin, std::wstring_view path) const {
  // "/104/f12" and "/f12" both give "f12". Without a slash rfind returns npos, which plus 1 is 0,
  // so a bare id is used whole.
  const auto found = m_files.find(path.substr(path.rfind(L'/') + 1));
  return found != m_files.end() && found->second.groupUin == groupUin ? &found->second : nullptr;
}

std::optional<SharedFile> GroupSpace::Share(const std::filesystem::path& source, SharedFile file) {
  const auto stored = Store(source, std::move(file));
  return stored ? std::optional(Announce(*stored, stored->random)) : std::nullopt;
}

std::optional<SharedFile> GroupSpace::Store(const std::filesystem::path& source, SharedFile file) {
  const auto hashes = The<FileStore>().Put(source);
  if (!hashes) return std::nullopt;
  std::error_code ignored;
  file.size = std::filesystem::file_size(source, ignored);
  file.hashes = *hashes;
  if (file.name.IsEmpty()) file.name = source.filename().native();
  return file;
}

SharedFile GroupSpace::Enter(SharedFile file) {
  if (file.id.IsEmpty()) file.id = NewId();
  // A file that already has an order is being replaced and keeps its place in the list.
  if (file.order == 0) file.order = ++m_lastOrder;
  Records().Save(file.id, ToRecord(file));
  return m_files[file.id] = file;
}

SharedFile GroupSpace::Announce(SharedFile file, DWORD random) {
  // A repeated announcement keeps the first time but takes the new random.
  if (file.time == 0) file.time = static_cast<DWORD>(Util::Time::GetRegulatedTime());
  file.random = random != 0 ? random : NewRandom();
  // Entered before the callback, so that whoever hears of the file can already find it.
  file = Enter(file);
  if (onAnnounced) onAnnounced(file);
  return file;
}

void GroupSpace::Remove(const SharedFile& file) {
  // Extracting keeps the element alive until the end of this method, so the key and hash stay
  // usable even if `file` is that very element.
  const auto removed = m_files.extract(file.id);
  if (!removed) return;
  Records().Remove(removed.key());
  const std::string& sha1 = removed.mapped().hashes.sha1;
  const auto sharesBytes = [&](const auto& other) { return other.second.hashes.sha1 == sha1; };
  // Several entries may share one stored file, so its bytes go only with the last of them.
  if (std::ranges::none_of(m_files, sharesBytes)) The<FileStore>().Remove(sha1);
}

// Eight random bytes make 16 hex digits, so an id has 17 characters and no slash, as Find
// requires.
CZQStringW GroupSpace::NewId() { return L"f" + Util::Encode::Encode16(RandomBytes(8)); }

}  // namespace devhost
