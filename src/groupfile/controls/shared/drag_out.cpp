#include "groupfile/controls/shared/drag_out.h"

#include "frame/hostsdk/ole/data_source.h"
#include "frame/hostsdk/ole/drop_source.h"
#include "frame/hostsdk/ole/file_drop.h"

namespace {

constexpr DWORD kDragImageFlags = 0x3001F;
constexpr DWORD kDragReport = 0x8009137;

}  // namespace

HRESULT SupplyFileDrag(const GroupFileInfo& file, IYKFrame* shown, YKDragBeginMessage& drag) {
  if (!file.LocalFileExists()) {
    drag.allowed = FALSE;
    return E_NOTIMPL;
  }
  auto dropSource = Make<CIEDropSource>();
  auto data = Make<CZQOleDataSource>();
  if (!SetGlobalData(data, CF_HDROP, BuildHDropFromPathArray({file.PureLocalPath()}))) {
    return E_NOTIMPL;
  }
  drag.dropSource = dropSource.Detach();
  drag.dataObject = data.Detach();
  drag.supplied = TRUE;
  drag.image = Util::YK::PrintFrame(shown, kDragImageFlags, TRUE);
  file.ReportFileAction(kDragReport);
  return S_OK;
}
