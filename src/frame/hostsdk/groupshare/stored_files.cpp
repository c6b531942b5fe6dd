/*
 * Keeps two separate lists in the host's storage. The records map a remote path and the user's own
 * uin to a local path and its state; the group info holds entries that are appended one by one and
 * later taken out by group. Each change reads a whole bag, alters it and writes it back through
 * Commit, so whatever else the bag holds is carried along.
 */
#include "frame/hostsdk/groupshare/stored_files.h"

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/paths.h"
#include "host/account.h"
#include "host/storage.h"

namespace {

constexpr wchar_t kRecordsKey[] = L"RemotePath";
constexpr wchar_t kGroupInfoKey[] = L"groupInfo";
constexpr char kEntriesKey[] = "MapFileLocalPathToRemotePath";

CComPtr<IZQStorageItem> OpenItem(LPCWSTR category, LPCWSTR name) {
  CComPtr<IZQStorageItem> item;
  if (const auto storage = GetHostService<IZQStorage>()) {
    storage->OpenItem(category, name, item.Put());
  }
  return item;
}

CComPtr<IZQStorageItem> OpenRecords() { return OpenItem(L"Group", L"GroupFile"); }

CComPtr<IZQStorageItem> OpenGroupInfo() { return OpenItem(L"GroupAmbo", L"GroupInfo"); }

Bag Read(IZQStorageItem* item, LPCWSTR key) {
  Bag data;
  if (item) item->Read(key, data.Put());
  return data;
}

// An empty bag or a failed write leaves the item uncommitted, and the caller is not told.
void Commit(IZQStorageItem& item, LPCWSTR key, const Bag& data) {
  if (data && SUCCEEDED(item.Write(key, data))) item.Commit(0);
}

Bag OrNew(const Bag& bag) { return bag ? bag : Bag::Create(); }

// For "/102/abc" and the uin 12345 the keys are "/102/abc12345" and "/102/abc12345_Info", so
// accounts do not see each other's copies. The path member must stay declared before info, which
// is built from it.
struct RecordKeys {
  explicit RecordKeys(const CZQStringW& remotePath)
      : path(Util::Convert::Utf8FromWS(remotePath) + std::to_string(Util::Contact::GetSelfUin())),
        info(path + "_Info") {}

  const std::string path;
  const std::string info;
};

}  // namespace

StoredFileRecord LookupStoredFileRecord(const CZQStringW& remotePath) {
  const RecordKeys keys(remotePath);
  const Bag records = Read(OpenRecords(), kRecordsKey);

  StoredFileRecord record;
  const CZQStringW localPath = FS::ConvertToPureFile(records.GetString(keys.path.c_str()));
  // The root is added only to a path that exists, so that an empty one still means that no copy is
  // known.
  if (!localPath.IsEmpty()) record.localPath = MakeOSRootPath(localPath);
  if (const Bag info = records.GetBag(keys.info.c_str())) {
    record.info = {info.GetEnum<TaskState>("nStatus"), info.GetUInt64("u64LastModifyTime"),
                   info.GetBool("bAlreadyDownload")};
  }
  return record;
}

void SaveStoredFileRecord(const CZQStringW& remotePath, const std::optional<CZQStringW>& localPath,
                          const StoredFileInfo& info) {
  // Files that have no remote path yet would all share one record.
  if (remotePath.IsEmpty()) return;
  const auto item = OpenRecords();
  if (!item) return;

  const RecordKeys keys(remotePath);
  const Bag records = OrNew(Read(item, kRecordsKey));
  // Starting from the stored info lets the fields that are not set below keep their earlier
  // values. The state has no such exception and is overwritten each time.
  const Bag stored = OrNew(records.GetBag(keys.info.c_str())).Set("nStatus", info.state);
  if (info.lastModifyTime != 0) stored.Set("u64LastModifyTime", info.lastModifyTime);
  if (info.alreadyDownloaded) stored.Set("bAlreadyDownload", true);
  records.Set(keys.info.c_str(), stored);
  if (localPath) records.Set(keys.path.c_str(), *localPath);
  Commit(*item, kRecordsKey, records);
}

uint64_t GetLastModifyTime(LPCWSTR localPath) {
  // The zeroed status stands in for a failed read, so the result of GetStatus needs no check.
  tagZQFileStatus status = {};
  FS::GetStatus(MakeOSRootPath(FS::ConvertToPureFile(localPath)), status);
  return CZQTime(status.modifyTime).GetTime();
}

void AppendGroupFileEntry(DWORD dwGroupId, LPCWSTR localPath, LPCWSTR remotePath) {
  Bag groupInfo;
  const auto item = OpenGroupInfo();
  // A failed read ends the call, so no new list is written in place of one that could not be read.
  if (!item || FAILED(item->ReadAt(0, groupInfo.Put()))) return;

  const Array entries =
      groupInfo.Has(kEntriesKey) ? groupInfo.GetArray(kEntriesKey) : Array::Create();
  entries.Append(Bag::Create()
                     .Set("localPath", localPath)
                     .Set("remotePath", remotePath)
                     .Set("dwGroupId", dwGroupId));
  Commit(*item, kGroupInfoKey, groupInfo.Set(kEntriesKey, entries));
}

// The group's entries are added to the caller's array in their stored order, behind whatever it
// already holds. Entries of other groups, and null ones, stay in storage.
void TakeGroupFileEntries(DWORD dwGroupId, const Array& taken) {
  const auto item = OpenGroupInfo();
  const Bag groupInfo = Read(item, kGroupInfoKey);
  const Array entries = groupInfo.GetArray(kEntriesKey);
  const Array kept = Array::Create();
  for (const Bag& entry : entries.Bags()) {
    (entry && entry.GetDWord("dwGroupId") == dwGroupId ? taken : kept).Append(entry);
  }
  // Storage is written only if something was taken: with three entries, one of them the group's,
  // two are kept and the shorter list is saved.
  if (kept.Count() < entries.Count())
    Commit(*item, kGroupInfoKey, groupInfo.Set(kEntriesKey, kept));
}
