// Cloud files dragged out of the page: into a folder, which downloads them, or onto a chat.
#include "clouddrive/cloudpage/web_invoke_handler.h"
#include "clouddrive/shared/drag_out.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/ole/medium.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/reports.h"

namespace {

using CloudFile::CloudFileInfo;

constexpr wchar_t kCloudFilesFormat[] = L"CirrumTrellinFiles";

void AddCloudFiles(IDataObject* data, const std::vector<CloudFileInfo>& files) {
  if (files.empty()) return;
  Medium written;
  CloudFile::WriteCloudFileInfo(Util::Contact::GetSelfUin(), data, kCloudFilesFormat, files,
                                written.Put());
}

HRESULT AnswerDragged(const PageCall& call, bool dragged) {
  return call.Answer(dragged, dragged ? S_OK : E_FAIL);
}

}  // namespace

HRESULT WebInvokeHandler::DragDownload(const PageCall& call) {
  auto task = ReadDownloadArguments(call, 4);
  if (call.Count() < 4 || !task || call.Text(1).IsEmpty()) return AnswerDragged(call, false);
  task->forceHttp = false;  // A drag has no such argument.
  Report(L"0x8002c7f");
  return AnswerDragged(call, StartDragOut(DragRequest{.key = task->taskId, .tasks = {*task}}));
}

HRESULT WebInvokeHandler::DragMultiFileDownload(const PageCall& call) {
  if (call.Count() == 4) return DragDownload(call);
  return AnswerDragged(call, call.Count() == 1 && StartDragOut(ReadMultiFileRequest(call.Text(0))));
}

HRESULT WebInvokeHandler::DragFiles(const PageCall& call) {
  if (call.Count() != 1 || call.Text(0).IsEmpty()) return call.AnswerText({}, S_FALSE);
  const auto request = ReadDragFilesRequest(call.Text(0));
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): StartDragOut is false without one.
  return StartDragOut(request) ? call.AnswerText(request->key) : call.AnswerText({}, S_FALSE);
}

// Nothing of an earlier drag outlasts a new request, but one from inside a running drag's loop is
// refused and leaves that drag as it is.
bool WebInvokeHandler::StartDragOut(const std::optional<DragRequest>& request) {
  if (!request || m_notifier.IsWatching()) return false;
  m_drag = request;
  if (request->tasks.empty()) return false;

  const auto addFormats = [&](IDataObject* data) { AddCloudFiles(data, request->cloudFiles); };
  const bool dragged = RunDragOut(m_notifier, {.key = request->key,
                                               .placeholderSuffix = L"cloudtmpfile",
                                               .errorCaptionKey = L"Tip_Tip",
                                               .errorOwner = m_webControl,
                                               .logTag = kCirrumLog,
                                               .addFormats = addFormats});
  if (dragged) LogInfo(kCirrumLog, L"Drop");
  return dragged;
}

// This is inside the drag's own loop, which is no place for a question.
void WebInvokeHandler::AddTargetPathForGUID(const CZQStringW& key, const CZQStringW& folder) {
  m_dropKey = key;
  m_dropFolder = folder;
  ZQTimer::SetAsyncCallback(m_asyncSink, kCompleteDrop);
}

HRESULT WebInvokeHandler::CompleteDrop() {
  Fire(&IWebInvokeHandlerSink::OnTriggerDownload, TRUE);
  const CZQStringW folder = m_dropFolder;
  if (m_dropKey.IsEmpty() || !FS::IsDirectoryExist(MakeOSRootPath(folder))) return E_FAIL;
  if (!m_drag || m_drag->key != m_dropKey) return S_OK;

  const DragRequest drag = std::move(*m_drag);
  m_drag.reset();
  const HRESULT hr = DownloadInto(folder, drag);
  RefreshShellViews();
  return hr;
}

HRESULT WebInvokeHandler::DownloadInto(const CZQStringW& folder, const DragRequest& drag) {
  if (!drag.dataHandle.IsEmpty()) {
    Fire(&IWebInvokeHandlerSink::OnDragDownload, drag.dataHandle, folder);
    return S_OK;
  }
  const std::vector<WebDownloadTask> tasks = drag.pack ? std::vector{*drag.pack} : drag.tasks;
  for (auto task = tasks.begin(); task != tasks.end(); ++task) {
    WebDownloadTask dropped = *task;
    dropped.SaveAs(folder + dropped.saveName);
    if (!IsSuitableToDownload(dropped)) return E_FAIL;
    // Told as a refused click is, or the page would never hear of it.
    const HRESULT code = AddDownloadTask(dropped, false);
    if (code != S_OK) ReportRefusal(dropped.urlFileName, code);
    if (code == kTooManyDownloads) {
      // One box has said it for the whole drop.
      for (const WebDownloadTask& later : std::ranges::subrange(task + 1, tasks.end())) {
        ReportRefusal(later.urlFileName, code);
      }
      return E_FAIL;
    }
  }
  return S_OK;
}

void WebInvokeHandler::OnChatFrameEvent(DWORD uin, ChatEvent event, IZQData* data) {
  if (event != ChatEvent::CloudUploadStarted && event != ChatEvent::CloudUploadQueued) return;
  m_pendingChatDrop = Bag(data).Set("dwUin", uin);
  ZQTimer::SetAsyncCallback(m_asyncSink, kCompleteChatDrop);
}

// Each event comes through both sinks; the second run finds the drop gone.
HRESULT WebInvokeHandler::CompleteChatDrop() {
  const Bag drop = std::exchange(m_pendingChatDrop, {});
  if (!drop || !m_drag) return S_OK;
  uint64_t owner = 0;
  CZQStringW format;
  std::vector<CloudFileInfo> files;
  CloudFile::GetCloudFileList(drop, owner, format, files);

  // The drag may come from another client's window; the page would send our own last one.
  constexpr auto kId = &CloudFileInfo::fileId;
  if (format != kCloudFilesFormat || files.empty() ||
      !std::ranges::equal(files, m_drag->cloudFiles, {}, kId, kId)) {
    return S_OK;
  }
  Fire(&IWebInvokeHandlerSink::OnSendDragFiles, CZQStringW(m_drag->key), 0,
       drop.GetEnum<ChatType>("nChatFrameType"), drop.GetDWord("dwUin"));
  return S_OK;
}
