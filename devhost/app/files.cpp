/*
 * Makes, reads, compares and lists files for other code to work on. The writers create the parent
 * folder first and hand the path back, so a call can stand where a path is wanted. Noise is
 * written and files are compared in pieces of 1 MiB, which keeps the memory needed independent of
 * the file's size.
 */
#include "devhost/app/files.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "devhost/libs/file_system.h"
#include "devhost/libs/hash.h"

namespace devhost {
namespace {

namespace fs = std::filesystem;

std::ofstream CreateWithFolder(const fs::path& path) {
  fs::create_directories(path.parent_path());
  return {path, std::ios::binary};
}

std::string_view ReadChunk(std::ifstream& file, std::string& buffer) {
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  // Only what the last read really got: the final chunk is shorter than the buffer, and past the
  // end the view is empty.
  return {buffer.data(), static_cast<size_t>(file.gcount())};
}

}  // namespace

TempFolder::TempFolder()
    : m_path(fs::temp_directory_path() /
             (L"stashbay-" + Util::Encode::Encode16(RandomBytes(6))).View()) {
  fs::create_directories(m_path);
}

TempFolder::~TempFolder() {
  // A destructor must not throw, so a failure to remove goes into this code and what could not be
  // removed stays.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

fs::path WriteBytes(const fs::path& path, std::string_view bytes) {
  CreateWithFolder(path) << bytes;
  return path;
}

fs::path WriteNoise(const fs::path& path, uint64_t size, uint64_t seed) {
  std::ofstream file = CreateWithFolder(path);
  std::mt19937_64 noise(seed);
  // The extra word covers sizes that are no multiple of 8: 10 bytes need 10 / 8 + 1 = 2 words.
  std::vector<uint64_t> words(std::min(size, kMiB) / sizeof(uint64_t) + 1);
  for (uint64_t written = 0; written < size; written += kMiB) {
    std::ranges::generate(words, std::ref(noise));
    // The last piece is cut to what is left, so 2.5 MiB is written as 1, 1 and 0.5 MiB.
    file.write(reinterpret_cast<const char*>(words.data()),
               static_cast<std::streamsize>(std::min(size - written, kMiB)));
  }
  return path;
}

std::string ReadBytes(const fs::path& path) { return ReadWholeFile(path).value_or(""); }

bool HaveSameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  if (!first || !second) return false;
  std::string firstBuffer(kMiB, '\0');
  std::string secondBuffer(kMiB, '\0');
  // Goes on while either file has more, so a longer file meets an empty chunk from the other and
  // they differ.
  while (first || second) {
    if (ReadChunk(first, firstBuffer) != ReadChunk(second, secondBuffer)) return false;
  }
  return true;
}

std::vector<CZQStringW> FilesUnder(const fs::path& folder) {
  std::vector<CZQStringW> names;
  std::error_code none;
  // With an error code, a folder that cannot be opened gives an iterator already at its end, and
  // so an empty list.
  for (const auto& entry : fs::recursive_directory_iterator(folder, none)) {
    if (!entry.is_directory()) names.emplace_back(entry.path().lexically_relative(folder).native());
  }
  // Given the strings themselves, std::ranges::less would compare their addresses.
  std::ranges::sort(names, {}, &CZQStringW::View);
  return names;
}

}  // namespace devhost
