// The servers that hold the files' bytes: a folder, with a file for each SHA-1. They admit only
// those who show a pass, and a pass lasts for one run.
#pragma once

#include <optional>

#include "devhost/host.h"
#include "devhost/libs/hash.h"
#include "host/bag.h"

namespace devhost {

inline constexpr wchar_t kFileServerName[] = L"files.example";
inline constexpr wchar_t kFileServerIp[] = L"127.0.0.1";

// The three hashes by which the servers know a file, as bytes.
struct FileHashes {
  std::string md5;
  std::string sha1;
  std::string head;  // The SHA-1 of the first mebibyte.
};

class FileHasher {
 public:
  void Add(std::string_view bytes);
  FileHashes Finish();

 private:
  Hash m_md5{Hash::Md5};
  Hash m_sha1{Hash::Sha1};
  Hash m_head{Hash::Sha1};
  size_t m_headLeft = 1 << 20;
};

class HOST_API FileStore : public Service<> {
 public:
  // A file that is expected, and what has arrived of it.
  struct Arrival {
    std::string sha1;
    uint64_t size;
    std::string proof;  // What the uploader must give as "bufFileHash".
    std::function<void()> onStored;
    std::filesystem::path partial;
    uint64_t received = 0;
    std::unique_ptr<Hash> hash = std::make_unique<Hash>(Hash::Sha1);
  };

  struct DownloadPass {
    std::string urlKey;
    std::string cookie;
  };

  ~FileStore() override;

  std::filesystem::path PathOf(const std::string& sha1) const;
  bool Holds(const std::string& sha1) const;
  // Takes a copy of a local file at once.
  std::optional<FileHashes> Put(const std::filesystem::path& file);
  void Remove(const std::string& sha1);

  // Returns the key that the uploader must give as "bufFileKey".
  std::string AllowUpload(const std::string& sha1, uint64_t size, const std::string& proof,
                          std::function<void()> onStored = {});
  // Null unless the uploader's request has a good key, proof and size.
  Arrival* AdmitUpload(const Bag& request);
  // Keeps what arrived if it has the promised hash. Otherwise the upload starts over.
  bool Complete(Arrival& arrival);

  DownloadPass AllowDownload(const std::string& sha1);
  // The file to read; nothing unless the downloader's request has a good address and cookie.
  std::optional<std::filesystem::path> AdmitDownload(const Bag& request) const;

  // A key that the log must never show.
  static std::string NewSecret();

 private:
  struct Download {
    std::string sha1;
    CZQStringW cookie;
  };

  std::filesystem::path NewPartialPath() const;
  bool Keep(const std::filesystem::path& partial, const std::string& sha1) const;

  const std::filesystem::path m_folder = Host::Current().SharedFolder(L"store");
  std::map<std::string, Arrival> m_arrivals;
  std::map<CZQStringW, Download> m_downloads;  // By the key in the address.
};

}  // namespace devhost
