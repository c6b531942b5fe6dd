// Lists a folder tree on a thread of its own, for the page's folder uploads.
#pragma once

#include <deque>
#include <string>

#include "frame/hostsdk/sinks.h"

struct FolderFileEntry {
  std::wstring path;  // A folder's ends with a backslash.
  bool isFolder = false;
  uint64_t size = 0;
};

// What the scan lists the items of `folder` by, which ends with a backslash. A pattern too long
// for a plain path takes the form that lifts the limit, on a drive or a share.
std::wstring SearchPatternOf(const std::wstring& folder);

// Destroying a scan cancels it. Nothing waits for its thread, which from then on leaves the host
// alone, so no late result can reach another scan or another page.
class FolderScan {
 public:
  // Runs on the main loop, and may destroy the scan.
  using Receiver = std::function<void(std::vector<FolderFileEntry> entries, bool done)>;
  struct Mailbox;

  explicit FolderScan(Receiver receiver);
  ~FolderScan();

  // `folder` ends with a backslash. A depth of 1 lists what is directly in it; 0 or less, all.
  bool Start(std::wstring_view folder, int maxDepth);

 private:
  void OnBatchPosted();

  const Receiver m_receiver;
  const std::shared_ptr<Mailbox> m_mailbox;
  SinkPtr<CZQAsyncCallback> m_asyncSink;
};
