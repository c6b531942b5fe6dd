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

// From a script array of [name, size, address]. Anything else in it is skipped. The page says
// how long it is, so a list longer than one drop can download is refused before it is read.
std::vector<DragDownloadTask> TasksOf(const VARIANT& list) {
  const LONG count = LengthOf(list);
  if (std::cmp_greater(count, kMaxRunningDownloads)) return {};
  std::vector<DragDownloadTask> tasks;
  for (LONG i = 0; i < count; ++i) {
    const Variant file = ElementOf(list, i);
    if (LengthOf(file) != 3) continue;
    const auto field = [&file](LONG index) { return TextOf(ElementOf(file, index)); };
    if (const auto task = DragDownloadTask::FromPage(field(2), field(1), field(0))) {
      tasks.push_back(*task);
    }
  }
  return tasks;
}

}  // namespace

HRESULT CIEDragDropHandler::DragDownload(const PageCall& call) {
  const auto task = TaskOf(call);
  return task ? DragOut(call, task->taskId, {*task}) : call.Answer(false, E_FAIL);
}

HRESULT CIEDragDropHandler::DragMultiFileDownload(const PageCall& call) {
  Tasks tasks = call.Count() == 1 ? TasksOf(call.At(0)) : Tasks();
  if (tasks.empty()) return call.Answer(false, E_FAIL);
  return DragOut(call, MakeGuidString(), std::move(tasks));
}

HRESULT CIEDragDropHandler::DragOut(const PageCall& call, const CZQStringW& key, Tasks tasks) {
  m_strDragKey = key;
  m_dragTasks = std::move(tasks);
  const bool dragged = RunDragOut(
      m_notifier, {.key = key, .placeholderSuffix = L"tmp", .errorCaptionKey = L"Tip_SHError"});
  return call.Answer(dragged, dragged ? S_OK : E_FAIL);
}

HRESULT CIEDragDropHandler::OnAddTargetPath(const CZQStringW& key, const CZQStringW& folder) {
  if (key != m_strDragKey) return S_OK;
  for (DragDownloadTask& task : std::exchange(m_dragTasks, {})) {
    task.savePath = L"OSRoot:" + folder + MakeSafeFileName(task.fileName);
    if (!CheckBeforeDownload(task)) {
      RefreshShellViews();
      return E_FAIL;
    }
    AddDroppedTask(task);
  }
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
