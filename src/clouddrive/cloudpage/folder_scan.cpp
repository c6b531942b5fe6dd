#include "clouddrive/cloudpage/folder_scan.h"

#include <process.h>

#include <mutex>

#include "frame/hostsdk/handles.h"

// All that the thread shares with the main loop.
struct FolderScan::Mailbox {
  struct Delivery {
    std::vector<FolderFileEntry> entries;
    bool done;
  };

  void Post(Delivery delivery) {
    const std::scoped_lock guard(lock);
    if (cancelled) return;
    deliveries.push_back(std::move(delivery));
    ZQTimer::SetAsyncCallback(callback, 0);
  }

  Delivery Take() {
    const std::scoped_lock guard(lock);
    Delivery oldest = std::move(deliveries.front());
    deliveries.pop_front();
    return oldest;
  }

  void Cancel() {
    const std::scoped_lock guard(lock);
    cancelled = true;
  }

  IZQAsyncCallback* callback = nullptr;  // Valid until the scan is cancelled.
  std::atomic<bool> cancelled = false;
  std::mutex lock;
  std::deque<Delivery> deliveries;
};

namespace {

constexpr size_t kBatchSize = 500;

struct FolderScanThreadParam {
  std::shared_ptr<FolderScan::Mailbox> mailbox;
  std::wstring folder;
  int maxDepth;
  HMODULE library;
};

// A junction or a link may lead out of the tree, or back to one of its ancestors.
bool IsLink(const WIN32_FIND_DATAW& item) {
  const DWORD tag = item.dwReserved0;
  return (item.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (tag == 0 || IsReparseTagNameSurrogate(tag));
}

// Depth first, without recursion: a tree can be deeper than a thread's stack.
class TreeWalk {
 public:
  explicit TreeWalk(const FolderScanThreadParam& param)
      : m_mailbox(*param.mailbox), m_maxDepth(param.maxDepth) {}

  void Run(const std::wstring& root) {
    AddFolder(root, true);
    while (!m_open.empty() && !m_mailbox.cancelled) {
      if (ReadNext(m_open.back())) {
        AddItem(m_open.back().path);
      } else {
        m_open.pop_back();
      }
    }
    m_mailbox.Post({std::move(m_batch), true});
  }

 private:
  struct OpenFolder {
    std::wstring path;
    UniqueFind search = nullptr;
  };

  bool ReadNext(OpenFolder& folder) {
    if (folder.search) return FindNextFileW(folder.search.get(), &m_item);
    // Without short names, and in large reads.
    folder.search.reset(
        OrNull(FindFirstFileExW(SearchPatternOf(folder.path).c_str(), FindExInfoBasic, &m_item,
                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH)));
    return folder.search != nullptr;
  }

  void AddItem(std::wstring_view folder) {
    const std::wstring_view name = m_item.cFileName;
    std::wstring path;
    path.reserve(folder.size() + name.size());
    path.append(folder).append(name);
    if (!(m_item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      AddFile(std::move(path), uint64_t{m_item.nFileSizeHigh} << 32 | m_item.nFileSizeLow);
    } else if (name != L"." && name != L"..") {
      AddFolder(path + L'\\', !IsLink(m_item));
    }
  }

  void AddFolder(const std::wstring& path, bool descend) {
    m_batch.push_back({path, true});
    if (descend && (m_maxDepth <= 0 || std::ssize(m_open) < m_maxDepth)) m_open.push_back({path});
  }

  void AddFile(std::wstring path, uint64_t size) {
    m_batch.push_back({std::move(path), false, size});
    if (m_batch.size() >= kBatchSize) m_mailbox.Post({std::exchange(m_batch, {}), false});
  }

  FolderScan::Mailbox& m_mailbox;
  const int m_maxDepth;
  std::vector<OpenFolder> m_open;
  WIN32_FIND_DATAW m_item = {};
  std::vector<FolderFileEntry> m_batch;
};

HMODULE RunScan(std::unique_ptr<FolderScanThreadParam> param) {
  NoThrow([&] { TreeWalk(*param).Run(param->folder); });
  return param->library;
}

unsigned __stdcall ScanThread(void* context) {
  const HMODULE library =
      RunScan(std::unique_ptr<FolderScanThreadParam>(static_cast<FolderScanThreadParam*>(context)));
  FreeLibraryAndExitThread(library, 0);
}

// The host may unload the plug-in while a cancelled scan is still waiting for a slow disk.
Unique<HMODULE, FreeLibrary> HoldThisLibrary() {
  HMODULE library = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ScanThread),
                     &library);
  return Unique<HMODULE, FreeLibrary>(library);
}

}  // namespace

std::wstring SearchPatternOf(const std::wstring& folder) {
  const std::wstring pattern = folder + L"*.*";
  if (pattern.size() < MAX_PATH || pattern.starts_with(LR"(\\?\)")) return pattern;
  return pattern.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + pattern.substr(1) : LR"(\\?\)" + pattern;
}

FolderScan::FolderScan(Receiver receiver)
    : m_receiver(std::move(receiver)), m_mailbox(std::make_shared<Mailbox>()) {
  m_asyncSink.Bind<&IZQAsyncCallback::OnAsyncCall>(this, &FolderScan::OnBatchPosted);
  m_mailbox->callback = m_asyncSink;
}

FolderScan::~FolderScan() { m_mailbox->Cancel(); }

bool FolderScan::Start(std::wstring_view folder, int maxDepth) {
  auto library = HoldThisLibrary();
  auto param = std::make_unique<FolderScanThreadParam>(
      FolderScanThreadParam{m_mailbox, std::wstring(folder), maxDepth, library.get()});
  const UniqueHandle thread(
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ScanThread, param.get(), 0, nullptr)));
  if (!thread) return false;
  // Both are the thread's now.
  static_cast<void>(param.release());
  static_cast<void>(library.release());
  return true;
}

void FolderScan::OnBatchPosted() {
  auto [entries, done] = m_mailbox->Take();
  const Receiver receiver = m_receiver;  // A copy: it may destroy the scan.
  receiver(std::move(entries), done);
}
