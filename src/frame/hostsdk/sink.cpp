#include "frame/hostsdk/sink.h"

#include <algorithm>

void SinkDelegates::Orphan() {
  m_orphaned = true;
  Clear();
}

void SinkDelegates::Store(const void* key, std::shared_ptr<void> delegate) {
  std::erase_if(m_entries, [key](const Entry& entry) { return entry.key == key; });
  m_entries.push_back({key, std::move(delegate)});
}

std::shared_ptr<void> SinkDelegates::Find(const void* key) const {
  const auto entry = std::ranges::find(m_entries, key, &Entry::key);
  return entry == m_entries.end() ? nullptr : entry->delegate;
}
