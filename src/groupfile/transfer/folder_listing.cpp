#include "groupfile/transfer/folder_listing.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr size_t kFirstSlots = 64;

}  // namespace

bool FolderListing::Add(std::wstring_view remotePath, std::wstring_view name, uint64_t size) {
  if (2 * (m_files.size() + 1) > m_slots.size()) Grow();
  const size_t slot = SlotOf(remotePath);
  if (m_slots[slot] != 0) return false;
  m_files.push_back({m_text.size(), static_cast<uint32_t>(remotePath.size()),
                     static_cast<uint32_t>(name.size()), size});
  m_text.append(remotePath).append(name);
  m_slots[slot] = static_cast<uint32_t>(m_files.size());
  return true;
}

FolderListing::File FolderListing::At(size_t index) const {
  const Stored& file = m_files.at(index);
  const std::wstring_view text(m_text);
  return {text.substr(file.offset, file.pathLength),
          text.substr(file.offset + file.pathLength, file.nameLength), file.size};
}

std::wstring_view FolderListing::PathOf(uint32_t slot) const {
  const Stored& file = m_files[m_slots[slot] - 1];
  return std::wstring_view(m_text).substr(file.offset, file.pathLength);
}

// The slot that holds the path, or the free one where it would go.
size_t FolderListing::SlotOf(std::wstring_view remotePath) const {
  const size_t mask = m_slots.size() - 1;
  size_t slot = std::hash<std::wstring_view>()(remotePath) & mask;
  while (m_slots[slot] != 0 && PathOf(slot) != remotePath) slot = (slot + 1) & mask;
  return slot;
}

void FolderListing::Grow() {
  const std::vector<uint32_t> old =
      std::exchange(m_slots, std::vector<uint32_t>(std::max(kFirstSlots, 2 * m_slots.size())));
  for (const uint32_t number : old) {
    if (number == 0) continue;
    const Stored& file = m_files[number - 1];
    m_slots[SlotOf(std::wstring_view(m_text).substr(file.offset, file.pathLength))] = number;
  }
}
