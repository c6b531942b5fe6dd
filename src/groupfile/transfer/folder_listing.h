// The files of a folder as the server lists them, each once, in the order in which they came.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Its memory is a few blocks, whatever the number of files.
class FolderListing {
 public:
  struct File {
    std::wstring_view remotePath;
    std::wstring_view name;
    uint64_t size;
  };

  // False for a file that is listed already: files that come and go between the pages move the
  // others, so a page may repeat one.
  bool Add(std::wstring_view remotePath, std::wstring_view name, uint64_t size);
  size_t Count() const { return m_files.size(); }
  // Valid until the next Add.
  File At(size_t index) const;

 private:
  struct Stored {
    size_t offset;  // In m_text: the remote path, then the name.
    uint32_t pathLength;
    uint32_t nameLength;
    uint64_t size;
  };

  std::wstring_view PathOf(uint32_t slot) const;
  size_t SlotOf(std::wstring_view remotePath) const;
  void Grow();

  std::wstring m_text;
  std::vector<Stored> m_files;
  std::vector<uint32_t> m_slots;  // An open table of the files' numbers from 1; 0 is free.
};
