/*
 * Records what the plug-in asks to have done with files, and carries none of it out. The service's
 * methods and the Util functions at the end fill the lists of the same FileActions object, and a
 * request stopped by a check or a fault leaves no entry. Files to open pass through OpenInShell,
 * where the list given by the caller tells the kinds of request apart.
 */
#include "devhost/services/file_actions.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "host/file_system.h"

namespace devhost {
namespace {

struct ForwardWindow : Listener<IFileForwardExt> {
  STDMETHODIMP ShowFileForwardWin(IZQData* file) override {
    if (!file) return E_INVALIDARG;
    The<FileActions>().forwarded.emplace_back(file);
    return S_OK;
  }
};

BOOL OpenInShell(LPCWSTR path, std::vector<CZQStringW>& requests) {
  if (Fails("file.open") || !FS::IsFileExist(path)) return FALSE;
  requests.emplace_back(path);
  return TRUE;
}

}  // namespace

FileActions::FileActions() { The<Core>().AddListener<ForwardWindow>(); }

STDMETHODIMP FileActions::OpenLocalFile(LPCWSTR path, BOOL* handled, DWORD) {
  // For a suffix it does not own, the service returns S_OK and leaves *handled as the caller set
  // it. An owned suffix whose file is missing gives E_FAIL instead.
  if (!ownSuffixes.contains(Util::FS::GetFileSuffix(path))) return S_OK;
  return OpenInShell(path, openedByService) ? Give(handled, TRUE) : E_FAIL;
}

STDMETHODIMP FileActions::AddItem(CollectionKind kind, IZQData* item, IZQCallback* callback) {
  if (kind != CollectionKind::File || !item || !callback) return E_INVALIDARG;
  if (Fails("collection.add")) return E_FAIL;
  collected.emplace_back(item);
  // The task holds its own reference to the callback, since the caller may release it before the
  // loop gets there.
  The<Loop>().Post([sink = CComPtr(callback), added = Bag(item)] { sink->OnCallback(0, added); });
  return S_OK;
}

STDMETHODIMP FileActions::ShowResult(UINT_PTR, IZQData*, LONG x, LONG y) {
  collectionResults.push_back({x, y});
  return S_OK;
}

STDMETHODIMP FileActions::SendFile(IZQData* file) {
  if (!file) return E_INVALIDARG;
  if (Fails("device.send")) return E_FAIL;
  sentToDevice.emplace_back(file);
  return S_OK;
}

}  // namespace devhost

BOOL Util::Misc::QuicExec(LPCWSTR path, BOOL showInFolder) {
  auto& actions = devhost::The<devhost::FileActions>();
  return devhost::OpenInShell(path, showInFolder ? actions.shownInFolder : actions.opened);
}

BOOL Util::Misc::File::OpenFileInIM(LPCWSTR path) { return QuicExec(path, FALSE); }

BOOL Util::File::OpenFolder(LPCWSTR folder) {
  if (devhost::Fails("file.open") || !::FS::IsDirectoryExist(folder)) return FALSE;
  devhost::The<devhost::FileActions>().openedFolders.emplace_back(folder);
  return TRUE;
}

BOOL Util::File::OpenParentFolder(LPCWSTR path, BOOL selectFile) {
  // With selectFile the file itself must exist; without it, the parent folder is enough.
  return selectFile ? Misc::QuicExec(path, TRUE) : OpenFolder(FS::GetParentFolder(path));
}
