// The groups' file spaces: which files there are, and who shared them. They last between runs.
#pragma once

#include "devhost/services/transfer/file_store.h"

namespace devhost {

inline constexpr DWORD kStandardBus = 102;
inline constexpr DWORD kUpgradedBus = 104;

struct SharedFile {
  CZQStringW name = {};  // As the sender gave it.
  DWORD sender = kBob;
  DWORD groupUin = kGroupUin;
  CZQStringW folder = L"/";  // A folder's id. It exists when it is named.
  DWORD busId = kStandardBus;
  CZQStringW id = {};  // Without a slash.
  uint64_t size = 0;
  FileHashes hashes = {};
  // Those of the group's message about the file; 0 until it has been announced.
  DWORD time = 0;
  DWORD random = 0;
  uint64_t order = 0;

  // As the protocol names the file, and as the plug-in does.
  CZQStringW FileId() const { return L"/" + id; }
  CZQStringW RemotePath() const { return CZQStringW::Format(L"/%u/%s", busId, id); }
};

class HOST_API GroupSpace : public Service<> {
 public:
  GroupSpace();

  // Oldest first.
  std::vector<SharedFile> Files(DWORD groupUin = kGroupUin) const;
  // By the last component of a file id or a remote path. Null when the group has no such file.
  const SharedFile* Find(DWORD groupUin, std::wstring_view path) const;

  // Another member shares a local file, and announces it. What `file` leaves empty is filled in.
  // Nothing when the local file cannot be read.
  std::optional<SharedFile> Share(const std::filesystem::path& source, SharedFile file = {});

  // The first half of that: the bytes are stored, and `file` is described, but not entered.
  static std::optional<SharedFile> Store(const std::filesystem::path& source, SharedFile file);

  // Adds or replaces a file whose bytes the store holds.
  SharedFile Enter(SharedFile file);
  SharedFile Announce(SharedFile file, DWORD random);
  void Remove(const SharedFile& file);

  static CZQStringW NewId();

  // How the chats hear of a file.
  std::function<void(const SharedFile&)> onAnnounced;

 private:
  std::map<CZQStringW, SharedFile> m_files;  // By id.
  uint64_t m_lastOrder = 0;
};

}  // namespace devhost
