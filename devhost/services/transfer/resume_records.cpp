/*
 * Holds the download records in memory and brings their files up to date on request. The
 * constructor loads what was saved; adding, updating and deleting then work on m_entries, with
 * Find as the common lookup, and note the name of the touched record in m_changed. Nothing reaches
 * the disk until SaveResumeInfo goes through those names.
 */
#include "devhost/services/transfer/resume_records.h"

#include <algorithm>
#include <bit>

#include "devhost/libs/faults.h"
#include "devhost/libs/hash.h"
#include "devhost/services/transfer/record_folder.h"
#include "host/bag.h"
#include "host/file_system.h"

namespace devhost {
namespace {

RecordFolder Records() { return RecordFolder(Host::Current().UserFolder(L"resume")); }

bool IsSamePlace(LPCWSTR a, LPCWSTR b) {
  return FS::ConvertToPureFile(a).CompareNoCase(FS::ConvertToPureFile(b)) == 0;
}

Json::Value ToRecord(DWORD uin, const std::string& key, const tagFileResumeInfo2& info) {
  Json::Value record;
  record["uin"] = uint64_t{uin};
  record["key"] = BytesMember(key);
  record["localPath"] = TextMember(info.localPath);
  record["workingFile"] = TextMember(info.workingFile);
  record["fileSize"] = uint64_t{info.fileSize};
  record["blockSize"] = uint64_t{info.blockSize};
  // The eight bytes of the FILETIME are stored as one number, and the constructor casts them back
  // the same way.
  record["creationTime"] = std::bit_cast<uint64_t>(info.creationTime);
  return record;
}

}  // namespace

ResumeRecords::ResumeRecords() {
  for (const auto& [name, record] : Records().Load()) {
    // A member that the file lacks becomes 0 or empty, so an incomplete record is still loaded.
    m_entries[name] = {static_cast<DWORD>(NumberOf(record["uin"])),
                       BytesOf(record["key"]),
                       {TextOf(record["localPath"]), TextOf(record["workingFile"]),
                        static_cast<DWORD>(NumberOf(record["fileSize"])),
                        static_cast<DWORD>(NumberOf(record["blockSize"])),
                        std::bit_cast<FILETIME>(NumberOf(record["creationTime"]))}};
  }
}

std::vector<tagFileResumeInfo2> ResumeRecords::All() const {
  std::vector<tagFileResumeInfo2> records;
  for (const auto& [name, entry] : m_entries) records.push_back(entry.record);
  return records;
}

BOOL ResumeRecords::FindResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path,
                                   tagFileResumeInfo2& record) {
  const auto found = Find(uin, key, path);
  // Without a match the caller's record is left as it was.
  if (found != m_entries.end()) record = found->second.record;
  return found != m_entries.end();
}

BOOL ResumeRecords::AddResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR localPath, DWORD fileSize,
                                  DWORD blockSize, LPCWSTR workingFile) {
  if (Fails("resume.add")) return FALSE;
  // Replaces an earlier record of the same download. The new one gets another name, so the next
  // save removes the old file and writes a new one.
  DeleteResumeFile(uin, key, localPath);
  const CZQStringW name = Util::Encode::Encode16(RandomBytes(8));
  // The creation time is left out here; UpdateResumeFile sets it.
  m_entries[name] = {uin, Buffer(key).Bytes(), {localPath, workingFile, fileSize, blockSize}};
  m_changed.insert(name);
  return TRUE;
}

BOOL ResumeRecords::UpdateResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path,
                                     const FILETIME& creationTime, DWORD) {
  const auto found = Find(uin, key, path);
  if (found == m_entries.end()) return FALSE;
  found->second.record.creationTime = creationTime;
  m_changed.insert(found->first);
  return TRUE;
}

BOOL ResumeRecords::DeleteResumeFile(DWORD uin, IZQBuffer* key, LPCWSTR path) {
  const auto found = Find(uin, key, path);
  if (found == m_entries.end()) return FALSE;
  // The name has to be noted first, because erasing the entry invalidates the iterator.
  m_changed.insert(found->first);
  m_entries.erase(found);
  return TRUE;
}

BOOL ResumeRecords::SaveResumeInfo(BOOL) {
  if (Fails("resume.save")) return FALSE;
  // A name leaves the set once its file is written or removed. One whose write fails stays, so the
  // next save tries it again.
  std::erase_if(m_changed, [this, records = Records()](const CZQStringW& name) {
    if (!m_entries.contains(name)) {
      records.Remove(name);
      return true;
    }
    const auto& [uin, key, record] = m_entries.at(name);
    return records.Save(name, ToRecord(uin, key, record));
  });
  return m_changed.empty();
}

ResumeRecords::Entries::iterator ResumeRecords::Find(DWORD uin, IZQBuffer* key, LPCWSTR path) {
  // Either path will do, the final one or the working file's, but user and key must match as well.
  // The key's bytes are fetched once for the whole search.
  return std::ranges::find_if(m_entries, [&, bytes = Buffer(key).Bytes()](const auto& named) {
    const Entry& entry = named.second;
    return entry.uin == uin && entry.key == bytes &&
           (IsSamePlace(entry.record.localPath, path) ||
            IsSamePlace(entry.record.workingFile, path));
  });
}

}  // namespace devhost

CFileResumeInfoMgr2& CFileResumeInfoMgr2::GetGroupFileResumeInfoMgr() {
  return devhost::The<devhost::ResumeRecords>();
}
