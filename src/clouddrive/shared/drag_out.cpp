#include "clouddrive/shared/drag_out.h"

#include <shlobj.h>

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/ole/data_source.h"
#include "frame/hostsdk/ole/drop_source.h"
#include "frame/hostsdk/ole/file_drop.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/shell.h"

namespace {

bool DragPlaceholder(CSHChangeNotifier& notifier, const DragOut& drag, const CZQStringW& path) {
  const auto data = Make<CIEDataObject>();
  if (!SetGlobalData(data, CF_HDROP, BuildHDropFromPathArray({path}))) {
    LogError(drag.logTag, L"HGLOBAL : hFileDrop is NULL");
    if (!drag.addFormats) return false;
  }
  if (drag.addFormats) drag.addFormats(data);

  notifier.Expect(drag.key, Util::FS::GetParentFolder(path), Util::FS::GetFileName(path));
  if (!notifier.Register()) return false;
  notifier.SetKeepAlive(true);
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT hr = WinShell::Drag(data, Make<CIEDropSource>(), DROPEFFECT_COPY, effect);
  notifier.SetKeepAlive(false);
  notifier.Deregister();
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  return SUCCEEDED(hr);
}

}  // namespace

bool RunDragOut(CSHChangeNotifier& notifier, const DragOut& drag) {
  // A page may ask from inside the running drag's loop; that drag keeps its watch and its files.
  if (notifier.IsWatching()) return false;
  if (drag.onStart) drag.onStart();
  if (!notifier.IsAvailable()) {
    Util::Misc::MessageBoxW(drag.errorOwner, LoadText(L"TEXT_SHError"),
                            LoadText(drag.errorCaptionKey), MB_ICONINFORMATION);
    LogError(drag.logTag, L"SHChangeNotifier is not available");
    return false;
  }

  const CZQStringW path = FS::ConvertToPureFile(GetPluginTempDir()) +
                          CZQStringW::Format(L"%s.%s", drag.key, drag.placeholderSuffix);
  if (!FS::CreateEmptyFile(MakeOSRootPath(path))) return false;
  const bool dragged =
      SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN) && DragPlaceholder(notifier, drag, path);
  return DeleteFileUnderOSRoot(path) && dragged;
}

void RefreshShellViews() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }
