// Local files that the window hands to the page for upload: from the host, or dropped on the page.
#include <bit>

#include "clouddrive/window/cirrum_app_win.h"
#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/reports.h"
#include "host/dialogs.h"

namespace {

constexpr UINT kUploadDelayMs = 800;

constexpr struct {
  UploadDirType type;
  LPCWSTR name;
} kDirectories[] = {
    {UploadDirType::Own, L"Mivo"},
    {UploadDirType::Group, L"Group"},
    {UploadDirType::Current, L"Current"},
};

int64_t MillisecondsSince1970(const FILETIME& localTime) {
  constexpr int64_t kTicksBefore1970 = 116'444'736'000'000'000;
  constexpr int64_t kTicksPerMillisecond = 10'000;
  FILETIME utc = {};
  LocalFileTimeToFileTime(&localTime, &utc);
  return (std::bit_cast<int64_t>(utc) - kTicksBefore1970) / kTicksPerMillisecond;
}

// A file that is gone is left out.
void AppendFile(Json::Value& list, const CZQStringW& path) {
  tagZQFileStatus status = {};
  if (!FS::GetStatus(MakeOSRootPath(path), status)) return;
  Json::Value& file = list.append(Json::objectValue);
  file["file_size"] = status.size;
  file["file_attr_mtime"] = MillisecondsSince1970(status.modifyTime);
  file["file_ctime"] = MillisecondsSince1970(status.creationTime);
  file["path"] = JsonText(path);
}

// Nothing for a drag without data; no paths for one that carries something other than files.
std::optional<std::vector<CZQStringW>> DraggedPaths(IDataObject* data) {
  UINT size = 0;
  const Unique<OleDDData*, Util::YK::FreeOleDDData> record(Util::YK::ExtractOleDDData(data, size));
  if (!record) return std::nullopt;
  const bool files = size == sizeof(OleDDData) && record->kind == OleDDData::Kind::Files;
  return files ? std::vector<CZQStringW>(record->paths, record->paths + record->count)
               : std::vector<CZQStringW>();
}

// The attributes of a path that cannot be read have every bit set, so it is refused too.
bool IsFolderOrGone(const CZQStringW& path) {
  return GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY;
}

}  // namespace

STDMETHODIMP CCirrumAppWin::AddUploadFile(LPCWSTR path, UploadDirType type) {
  return NoThrow([&] {
    if (!FS::IsFileExist(path) || !m_pWebCtrl) return;
    m_vecUploadFiles.push_back({FS::ConvertToPureFile(path), type});
    if (m_bTrellinComplete) UploadWaitingFiles();
  });
}

void CCirrumAppWin::OnTrellinComplete() {
  m_bTrellinComplete = true;
  m_uploadTimer.Erase();
  if (!m_vecUploadFiles.empty()) m_uploadTimer.SetTimeout(kUploadDelayMs);
}

// What the page did not get waits for the next file, or for the page's next report that it is
// ready.
void CCirrumAppWin::UploadWaitingFiles() {
  UploadList files = std::exchange(m_vecUploadFiles, {});
  if (!files.empty()) UploadMultiFiles(files);
  m_vecUploadFiles.insert(m_vecUploadFiles.begin(), files.begin(), files.end());
}

// What the page did not get waits with the files that came before the page was ready.
HRESULT CCirrumAppWin::OnDragInOperation(const std::vector<CZQStringW>* paths) {
  if (!paths) return E_FAIL;
  UploadList files;
  for (const CZQStringW& path : *paths) {
    if (!path.IsEmpty()) files.push_back({path, UploadDirType::Current});
  }
  const HRESULT hr = UploadMultiFiles(files);
  m_vecUploadFiles.insert(m_vecUploadFiles.end(), files.begin(), files.end());
  return hr;
}

// The user who closed the window hears of them after it has gone, so that no box opens inside the
// framework's Destroy. While the client quits, a box would wait for a loop that may never run
// again, and would keep the plug-in loaded.
void CCirrumAppWin::TellOfFilesNotUploaded() {
  CZQStringW names;
  for (const UploadEntry& file : std::exchange(m_vecUploadFiles, {})) {
    names += (names.IsEmpty() ? L"" : L", ") + Util::FS::GetFileName(file.path);
  }
  if (names.IsEmpty()) return;
  if (!m_bUserClosed) return LogError(kCirrumLog, L"Uploads that the page never took: %s", names);
  PostToMainLoop([text = CFmtString()
                             .PropertyStr(L"FileNames", names)
                             .DoFormat(LoadText(L"TEXT_UploadsNotTaken"))] {
    Util::Misc::MessageBoxW(nullptr, text, LoadText(L"Tip_Tip"), MB_ICONWARNING);
  });
}

// Leaves in the list the files whose call failed.
HRESULT CCirrumAppWin::UploadMultiFiles(UploadList& files) {
  LogError(kCirrumLog, L"%s", L"CCirrumAppWin::UploadMultiFiles");
  LogError(kCirrumLog, L"bsInvokeFrom:%s", L"DragDrop");
  if (files.empty()) return E_FAIL;

  UploadList failed;
  for (const auto& directory : kDirectories) {
    UploadList part;
    std::ranges::copy_if(files, std::back_inserter(part),
                         [&](const UploadEntry& file) { return file.type == directory.type; });
    if (FAILED(UploadCertainTypeFiles(part, directory.name))) {
      failed.insert(failed.end(), part.begin(), part.end());
    }
  }
  files = std::move(failed);
  return files.empty() ? S_OK : E_FAIL;
}

HRESULT CCirrumAppWin::UploadCertainTypeFiles(const UploadList& files, LPCWSTR directory) {
  constexpr wchar_t kFunction[] = L"CCirrumAppWin::UploadCertainTypeFiles";
  if (files.empty()) return S_OK;
  Json::Value list(Json::arrayValue);
  for (const UploadEntry& file : files) AppendFile(list, file.path);

  const CZQStringW json = WriteJson(list);
  LogError(kCirrumLog, L"%s bsFilePath = %s", kFunction, json);
  const HRESULT hr = m_page.CallAndFlush(L"PXCLIENT_UploadFiles", {json, directory});
  LogInfo(kCirrumLog, L"%s CallJavascript(PXCLIENT_UploadFiles) %s", kFunction,
          FAILED(hr) ? L"Failed" : L"Sucess");
  return hr;
}

// True for a message that the framework shall not get.
bool CCirrumAppWin::HandleMessage(YKMessage& message) {
  switch (message.id) {
    case YKMessageId::ButtonDown:
    case YKMessageId::ButtonUp:
    case YKMessageId::CaptureLost:
      m_bInnerDrag = message.id == YKMessageId::ButtonDown;
      return true;
    case YKMessageId::DragEnter:
      OnDragEnter(static_cast<YKDropMessage&>(message));
      return false;
    case YKMessageId::DragLeave:
      SetDropHighlight(false);
      return false;
    case YKMessageId::Drop:
      return OnDrop(static_cast<YKDropMessage&>(message));
    default:
      return false;
  }
}

void CCirrumAppWin::OnDragEnter(YKDropMessage& drag) {
  m_bCanUpload = false;
  if (m_bInnerDrag) return SetDropHighlight(false);
  m_bCanUpload = PageAcceptsDrops();
  m_page.CallOldestEvent();
  LogError(kCirrumLog, L"m_bCanUpload:%d", m_bCanUpload);
  if (!m_bCanUpload) return;

  const auto paths = DraggedPaths(drag.dataObject);
  if (!paths) {
    drag.effect = DROPEFFECT_NONE;
    return;
  }
  m_bCanUpload = std::ranges::none_of(*paths, IsFolderOrGone);
  if (m_bCanUpload) SetDropHighlight(true);
}

bool CCirrumAppWin::PageAcceptsDrops() {
  Variant answer;
  m_page.Call(L"support_plugin_drag_upload", {}, &answer);
  if (answer.vt != VT_I4 && answer.vt != VT_INT && answer.vt != VT_UI4) return false;
  const bool accepts = answer.lVal != 0;
  LogError(kCirrumLog, L"CallJavaScript support_plugin_drag_upload  m_bCanUpload:%d", accepts);
  return accepts;
}

// True when the drop ends here.
bool CCirrumAppWin::OnDrop(YKDropMessage& drop) {
  SetDropHighlight(false);
  m_bInnerDrag = false;
  if (!m_bCanUpload) return false;

  const auto paths = DraggedPaths(drop.dataObject);
  if (!paths) {
    drop.effect = DROPEFFECT_NONE;
    return true;
  }
  if (!paths->empty()) {
    Report(paths->size() == 1 ? L"0x8002c7d" : L"0x8002c7e");
    OnDragInOperation(&*paths);
  }
  return false;
}

void CCirrumAppWin::SetDropHighlight(bool on) {
  if (m_pWebCtrl) m_pWebCtrl->SetDropHighlight(on);
}
