#include "clouddrive/shared/save_target.h"

#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/paths.h"
#include "host/dialogs.h"
#include "host/file_system.h"

namespace {

// The room of a file that is replaced counts as free.
bool HasRoom(const SaveTarget& target) {
  const int64_t free = Util::FS::GetDiskFreeSpaceForFile(target.path);
  if (free < 0) return target.unknownSpaceIsEnough;
  tagZQFileStatus old = {};
  FS::GetStatus(target.path, old);
  return static_cast<uint64_t>(free) + old.size > target.size;
}

}  // namespace

std::optional<CZQStringW> AskSavePath(const CZQStringW& fileName, const CZQStringW& extension,
                                      HWND owner) {
  CZQStringW filter = L"All Files(*.*)|*.*||";
  if (!extension.IsEmpty()) {
    filter = CZQStringW::Format(L"%s Files(*.%s)|*.%s|%s", extension, extension, extension, filter);
  }
  CZQFileDialog dialog{.mode = CZQFileDialog::Mode::Save,
                       .defaultExtension = extension,
                       .fileName = fileName,
                       .flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK |
                                OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER |
                                OFN_ENABLESIZING,
                       .filter = filter,
                       .owner = owner};
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.paths.front();
}

TargetVerdict CheckSaveTarget(const SaveTarget& target) {
  if (FS::IsDirectoryExist(target.path)) return TargetVerdict::Occupied;
  const bool exists = FS::IsFileExist(target.path);
  if (exists && IsOpenElsewhere(target.path)) return TargetVerdict::Occupied;
  if (exists && !target.confirmOverwrite()) return TargetVerdict::Declined;
  if (!HasRoom(target)) return TargetVerdict::NoSpace;
  return exists ? TargetVerdict::Replaceable : TargetVerdict::Free;
}

CZQStringW LoadTextAbout(LPCWSTR key, const CZQStringW& fileName) {
  return CFmtString().PropertyStr(L"FileName", fileName).DoFormat(LoadText(key));
}

CZQStringW LoadDownloadLimitText() {
  return CFmtString()
      .PropertyDWord(L"MaxRunningTask", kMaxRunningDownloads)
      .DoFormat(LoadText(L"TEXT_MaxRunningTask"));
}
