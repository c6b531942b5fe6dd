// Dragging files out of the disk page, and dropping files onto it.
#include "clouddrive/diskpage/drag_drop_handler.h"
#include "clouddrive/shared/drag_out.h"
#include "clouddrive/shared/save_target.h"
#include "frame/hostsdk/ole/file_drop.h"
#include "frame/hostsdk/paths.h"

namespace {

// Empty unless `object` is a script object with that property.
Variant PropertyOf(const VARIANT& object, std::wstring name) {
  Variant value;
  if (object.vt != VT_DISPATCH || !object.pdispVal) return value;
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  DISPPARAMS none = {};
  if (SUCCEEDED(object.pdispVal->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    object.pdispVal->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                            nullptr, nullptr);
  }
  return value;
}

LONG LengthOf(const VARIANT& array) {
  const Variant length = PropertyOf(array, L"length");
  return length.vt == VT_I4 ? length.lVal : 0;
}

Variant ElementOf(const VARIANT& array, LONG index) {
  return PropertyOf(array, std::to_wstring(index));
}

// Far more elements than a page lists for one drag. A page that claims more is not believed.
constexpr LONG kMostElementsRead = 10000;

// From a script array of [name, size, address]. Anything else in it is skipped, and does not count
// against what one drop can start. No more files are taken than that, and no more elements read
// than the bound above, whatever length the page claims.
DragList TasksOf(const VARIANT& list) {
  const LONG count = LengthOf(list);
  const LONG read = std::min(count, kMostElementsRead);
  DragList drag;
  for (LONG i = 0; i < read && !drag.moreThanFit; ++i) {
    const Variant file = ElementOf(list, i);
    if (LengthOf(file) != 3) continue;
    const auto field = [&file](LONG index) { return TextOf(ElementOf(file, index)); };
    const auto task = DragDownloadTask::FromPage(field(2), field(1), field(0));
    if (!task) continue;
    drag.moreThanFit = drag.tasks.size() == kMaxRunningDownloads;
    if (!drag.moreThanFit) drag.tasks.push_back(*task);
  }
  drag.moreThanFit = drag.moreThanFit || count > read;
  return drag;
}

}  // namespace

HRESULT CIEDragDropHandler::DragDownload(const PageCall& call) {
  const auto task = TaskOf(call);
  return task ? DragOut(call, task->taskId, {.tasks = {*task}}) : call.Answer(false, E_FAIL);
}

HRESULT CIEDragDropHandler::DragMultiFileDownload(const PageCall& call) {
  DragList drag = call.Count() == 1 ? TasksOf(call.At(0)) : DragList();
  if (drag.tasks.empty()) return call.Answer(false, E_FAIL);
  return DragOut(call, MakeGuidString(), std::move(drag));
}

HRESULT CIEDragDropHandler::DragOut(const PageCall& call, const CZQStringW& key, DragList drag) {
  const auto start = [&] {
    m_strDragKey = key;
    m_drag = std::move(drag);
  };
  const bool dragged = RunDragOut(m_notifier, {.key = key,
                                               .placeholderSuffix = L"tmp",
                                               .errorCaptionKey = L"Tip_SHError",
                                               .onStart = start});
  return call.Answer(dragged, dragged ? S_OK : E_FAIL);
}

HRESULT CIEDragDropHandler::OnAddTargetPath(const CZQStringW& key, const CZQStringW& folder) {
  if (key != m_strDragKey) return S_OK;
  const DragList drag = std::exchange(m_drag, {});
  for (DragDownloadTask task : drag.tasks) {
    task.savePath = L"OSRoot:" + folder + MakeSafeFileName(task.fileName);
    if (!CheckBeforeDownload(task)) {
      RefreshShellViews();
      return E_FAIL;
    }
    AddDroppedTask(task);
  }
  // What the drop could not start meets the limit that it was cut to.
  if (drag.moreThanFit) ShowDownloadLimit();
  return S_OK;
}

HRESULT CIEDragDropHandler::OnDrop(YKMessage* message) {
  auto paths = ReadDroppedPaths(static_cast<YKDropMessage*>(message)->dataObject);
  if (paths.empty()) return E_INVALIDARG;
  std::erase_if(paths,
                [](const CZQStringW& path) { return !FS::IsFileExist(MakeOSRootPath(path)); });
  m_owner->OnDragInOperation(paths);
  return S_OK;
}
