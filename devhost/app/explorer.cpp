/*
 * Plays both ends of a file drag: one function installs a handler that copies what is dropped, the
 * other packs a list of files into a data object.
 */
#include "devhost/app/explorer.h"

#include <shlobj.h>

#include "devhost/libs/loop.h"
#include "devhost/plugin.h"
#include "devhost/services/dialogs.h"
#include "host/plugin_classes.h"

namespace devhost {

void DropDragsInto(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  The<Dialogs>().onDrag = [folder](IDataObject* data) {
    for (const CZQStringW& file : DroppedFiles(data)) {
      const std::filesystem::path copy = folder / std::filesystem::path(file.View()).filename();
      // TRUE makes the copy fail where the name is taken, so an existing file is kept, and the
      // dragged one is neither copied nor announced.
      if (!CopyFileW(file, copy.c_str(), TRUE)) continue;
      SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, copy.c_str(), nullptr);
    }
    The<Loop>().RunUntilIdle();
    return DROPEFFECT_COPY;
  };
}

CComPtr<IDataObject> DragOf(const std::vector<std::filesystem::path>& files) {
  std::wstring names;
  for (const auto& file : files) names += file.native() + L'\0';
  // The list ends with an extra null after the last name's own. For the names a and b that is 4 +
  // 1 = 5 characters, or 10 bytes.
  const size_t nameBytes = (names.size() + 1) * sizeof(wchar_t);
  // GPTR memory is fixed, so the pointer also serves as the handle in the medium below.
  auto* block = static_cast<DROPFILES*>(GlobalAlloc(GPTR, sizeof(DROPFILES) + nameBytes));
  *block = {.pFiles = sizeof(DROPFILES), .pt = {}, .fNC = FALSE, .fWide = TRUE};
  memcpy(block + 1, names.c_str(), nameBytes);

  auto data = The<Plugin>().Create<IDataObject>(CLSID_CZQOleDataSource);
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {.tymed = TYMED_HGLOBAL, .hGlobal = block, .pUnkForRelease = nullptr};
  // TRUE passes ownership of the memory to the data object, which is why it is not freed here.
  data->SetData(&format, &medium, TRUE);
  return data;
}

}  // namespace devhost
