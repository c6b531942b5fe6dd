// Files for the tour, the benchmarks and the tests to work on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/strings.h"

namespace devhost {

inline constexpr uint64_t kKiB = 1024;
inline constexpr uint64_t kMiB = 1024 * kKiB;
inline constexpr uint64_t kGiB = 1024 * kMiB;

// A new, empty folder that is removed with its content.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Both make the folder if need be, and return the path.
std::filesystem::path WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// Bytes in which no stretch repeats another, the same for the same seed.
std::filesystem::path WriteNoise(const std::filesystem::path& path, uint64_t size,
                                 uint64_t seed = 1);

// Empty for a file that is not there.
std::string ReadBytes(const std::filesystem::path& path);
// False unless both are there.
bool HaveSameBytes(const std::filesystem::path& a, const std::filesystem::path& b);
// The files under a folder, at any depth: relative paths, sorted.
std::vector<CZQStringW> FilesUnder(const std::filesystem::path& folder);

}  // namespace devhost
