// The folders behind the file system's root tokens, and whole files for the host's own use.
#pragma once

#include <mutex>
#include <optional>

#include "devhost/host.h"
#include "host/file_system.h"

namespace devhost {

inline constexpr wchar_t kReceivedFilesRoot[] = L"UserDataFileRecv:";

// For any thread.
class HOST_API FileSystem : public Service<> {
 public:
  FileSystem();

  void SetRoot(const CZQStringW& token, const std::filesystem::path& folder);
  // With a trailing backslash. A token that was not set gets a folder of the user's.
  CZQStringW RootFolder(const CZQStringW& token) const;

  // Pretends that every volume has this much room.
  void SetFreeSpace(std::optional<int64_t> bytes) { m_freeSpace = bytes; }
  std::optional<int64_t> FreeSpace() const { return m_freeSpace; }

 private:
  mutable std::mutex m_lock;
  std::map<CZQStringW, std::filesystem::path> m_roots;
  std::optional<int64_t> m_freeSpace;
};

// The Windows path of one that may have a root token.
HOST_API std::filesystem::path PlainPath(LPCWSTR path);

HOST_API std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// Writes beside the file and renames, so that a killed run leaves the old content or the new.
HOST_API bool SaveWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace devhost
