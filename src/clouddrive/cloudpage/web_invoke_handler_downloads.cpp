// The page's downloads: starting them, steering them, and passing on what the downloaders report.
#include <wininet.h>

#include "clouddrive/cloudpage/web_invoke_handler.h"
#include "clouddrive/shared/drag_out.h"
#include "clouddrive/shared/save_target.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"
#include "frame/hostsdk/reports.h"
#include "frame/hostsdk/target_claim.h"
#include "frame/hostsdk/writable_target.h"
#include "host/dialogs.h"

namespace {

using Events = IWebInvokeHandlerSink;

CZQStringW BrowserCookieFor(const CZQStringW& url) {
  wchar_t cookie[2048] = {};
  DWORD length = ARRAYSIZE(cookie);
  return InternetGetCookieW(url, nullptr, cookie, &length) ? cookie : L"";
}

template <class Field>
std::optional<WebDownloadTask> FindTask(const std::vector<WebDownloadTask>& tasks,
                                        Field WebDownloadTask::*field, const Field& value) {
  const auto task = std::ranges::find(tasks, value, field);
  return task == tasks.end() ? std::nullopt : std::optional(*task);
}

}  // namespace

CZQStringW TempFileExtOf(IDownloader* downloader) {
  CZQBSTR extension;
  downloader->GetTempFileExt(extension.Put());
  return extension;
}

HRESULT WebInvokeHandler::ClickDownload(const PageCall& call) {
  if (call.Count() < 4) {
    LogError(kCirrumLog, L"OnClickDownload param error");
    return call.Answer(false);
  }
  auto task = ReadDownloadArguments(call, 4);
  if (!task || task->thumbnailUrl.IsEmpty()) {
    return call.Answer(false, ReportRefusal(call.Text(2), kBadArguments));
  }

  Fire(&Events::OnSetAppWinFocus);
  const auto path =
      AskSavePath(task->saveName, Util::FS::GetFileSuffix(task->saveName), WindowOf(m_webControl));
  if (!path) return call.Answer(false);
  task->SaveAs(*path);
  if (!IsSuitableToDownload(*task)) {
    return call.Answer(false, ReportRefusal(task->urlFileName, kTargetRefused));
  }

  Report(L"0x8002c80");
  const HRESULT code = AddDownloadTask(*task, true);
  if (code != S_OK) ReportRefusal(task->urlFileName, code);
  LogInfo(kCirrumLog, L"OnClickDownload ERROR_CODE = %d", code);
  return call.Answer(SUCCEEDED(code), code);
}

HRESULT WebInvokeHandler::RawDownloadFile(const PageCall& call) {
  constexpr wchar_t kFunction[] = L"WebInvokeHandler::OnRawDownloadFile";
  if (call.Count() < 5) return S_FALSE;
  auto task = ReadDownloadArguments(call, 5);
  if (!task || task->thumbnailUrl.IsEmpty() || call.Text(4).IsEmpty()) {
    LogError(kCirrumLog, L"%s  ParamError", kFunction);
    return call.AnswerCode(kBadArguments, E_FAIL);
  }

  task->SaveAs(call.Text(4));
  if (!IsSuitableToDownload(*task)) {
    LogError(kCirrumLog, L"%s  IsSuitableToDownload FALSE", kFunction);
    return call.AnswerCode(kTargetRefused, E_FAIL);
  }
  const HRESULT code = AddDownloadTask(*task, true);
  if (code != S_OK) ReportRefusal(task->urlFileName, code);
  return call.AnswerCode(code, code);
}

HRESULT WebInvokeHandler::AbortDownload(const PageCall& call) {
  const auto task = FindTaskById(call.Text(0));
  if (call.Count() != 1 || !task) return call.Answer(false, E_FAIL);
  task->downloader->Cancel(task->handle);
  RemoveTask(*task);
  return call.Answer(true);
}

HRESULT WebInvokeHandler::ControlDownload(const PageCall& call,
                                          decltype(&IDownloader::Pause) operation) {
  if (call.Count() != 1 || call.At(0).vt != VT_BSTR) return E_FAIL;
  const auto task = FindTaskById(call.Text(0));
  if (!task) return call.AnswerCode(kUnknownTask, E_FAIL);
  return call.AnswerCode((task->downloader.Get()->*operation)(task->handle));
}

// A file that the download replaces stays until the download is whole.
bool WebInvokeHandler::IsSuitableToDownload(WebDownloadTask& task) {
  // AddDownloadTask is going to refuse it and say why, so the old file must stay.
  if (!CanStart(task)) return true;

  const CZQStringW path = MakeOSRootPath(task.savePath);
  if (const TargetFault fault = FindTargetFault(path)) {
    ShowNotice(fault.Text());
    return false;
  }
  const TargetVerdict verdict =
      TargetClaim::IsClaimed(path)
          ? TargetVerdict::Occupied
          : CheckSaveTarget({.path = path,
                             .size = task.size,
                             .confirmOverwrite = [&] { return ConfirmOverwrite(task); },
                             .unknownSpaceIsEnough = true});
  if (verdict == TargetVerdict::Occupied) {
    ShowNotice(LoadTextAbout(L"TEXT_FileIsOccupied", task.saveName));
  } else if (verdict == TargetVerdict::NoSpace) {
    ShowNotice(LoadText(L"TEXT_NoFreeSpace"));
  }
  if (verdict != TargetVerdict::Free && verdict != TargetVerdict::Replaceable) return false;

  task.fileExisted = verdict == TargetVerdict::Replaceable ||
                     FS::IsFileExist(path + TempFileExtOf(DownloaderFor(task)));
  return true;
}

bool WebInvokeHandler::ConfirmOverwrite(const WebDownloadTask& task) {
  int answer = IDYES;
  Fire(&Events::OnClientMsgBox, LoadText(L"Tip_Tip"),
       LoadTextAbout(L"TEXT_CoverOrNot", task.saveName), MB_YESNO | MB_ICONINFORMATION, &answer);
  // While the question was up, the window may have closed or other downloads may have started.
  return answer == IDYES && CanStart(task) && !TargetClaim::IsClaimed(task.savePath);
}

CComPtr<IDownloader> WebInvokeHandler::DownloaderFor(const WebDownloadTask& task) {
  return m_cloudDownloader && !task.forceHttp ? m_cloudDownloader : m_httpDownloader;
}

// The only place that asks for a missing downloader again: one that turned up after this had
// said no would start a download whose target was never checked.
bool WebInvokeHandler::CanStart(const WebDownloadTask& task) {
  if (!m_httpDownloader && IsOpen()) m_httpDownloader = GetDownloader(DownloaderType::Http);
  return m_runningDownloads.size() < kMaxRunningDownloads && DownloaderFor(task);
}

HRESULT WebInvokeHandler::AddDownloadTask(WebDownloadTask task, bool byClick) {
  if (m_runningDownloads.size() >= kMaxRunningDownloads) {
    ShowNotice(LoadDownloadLimitText());
    return kTooManyDownloads;
  }
  LogInfo(kCirrumLog, L"AddTask SaveName:%s  UrlFileName:%s", task.saveName, task.urlFileName);
  task.downloader = DownloaderFor(task);
  if (!task.downloader) return kNotStarted;

  const CZQStringW cookie = task.cookie.IsEmpty() ? BrowserCookieFor(task.url) : task.cookie;
  const ULARGE_INTEGER size = {.QuadPart = task.size};
  const HRESULT hr = task.downloader->Download(task.url, L"", task.savePath, cookie, size.LowPart,
                                               size.HighPart, m_downloaderSink, &task.handle);
  LogInfo(kCirrumLog, L"Add %s download Task id(%s),handTask(%I64d)",
          task.downloader == m_cloudDownloader ? L"cirrum" : L"http", task.taskId, task.handle);
  if (FAILED(hr)) return kNotStarted;

  m_runningDownloads.push_back(task);
  return Fire(&Events::OnAddTask, task.taskId, task.saveName, task.size, task.bsParentFolder,
              task.thumbnailUrl, task.fileExisted, byClick, task.url);
}

// Returns the code.
HRESULT WebInvokeHandler::ReportRefusal(const CZQStringW& fileName, HRESULT code) {
  Fire(&Events::OnComplete, L"", fileName, code, L"", L"", 0);
  return code;
}

void WebInvokeHandler::CancelAllDownloads() {
  for (const WebDownloadTask& task : std::exchange(m_runningDownloads, {})) {
    task.downloader->Cancel(task.handle);
  }
  RefreshShellViews();
}

std::optional<WebDownloadTask> WebInvokeHandler::FindTaskById(const CZQStringW& taskId) const {
  return FindTask(m_runningDownloads, &WebDownloadTask::taskId, taskId);
}

std::optional<WebDownloadTask> WebInvokeHandler::FindTaskByHandle(uint64_t handle) const {
  return FindTask(m_runningDownloads, &WebDownloadTask::handle, handle);
}

void WebInvokeHandler::RemoveTask(const WebDownloadTask& task) {
  std::erase_if(m_runningDownloads,
                [&](const WebDownloadTask& running) { return running.taskId == task.taskId; });
}

template <auto Event>
HRESULT WebInvokeHandler::OnDownloadEvent(IDownloader*, uint64_t handle) {
  const auto task = FindTaskByHandle(handle);
  return task ? Fire(Event, task->taskId) : E_FAIL;
}

HRESULT WebInvokeHandler::OnDownloadProgress(IDownloader*, uint64_t handle, float percent,
                                             int speed) {
  const auto task = FindTaskByHandle(handle);
  if (!task) return E_FAIL;
  return Fire(&Events::OnProgress, task->taskId, CZQStringW::Format(L"%.2f", percent / 100),
              CZQStringW::Format(L"%d", speed));
}

HRESULT WebInvokeHandler::OnDownloadComplete(IDownloader* sender, uint64_t handle, DWORD error) {
  const auto hold = m_ownerWindow;
  const auto task = FindTaskByHandle(handle);
  if (!task) return E_FAIL;
  LogInfo(kCirrumLog, L"WebInvokeHandler::OnDownloadCompleteErrorCode  TaskHnd(%I64d)  (%d)",
          handle, error);
  LogInfo(kCirrumLog, L"DownloaderType(%d)  FileSize(%I64u)", sender->GetType(), task->size);

  RemoveTask(*task);
  Fire(&Events::OnComplete, task->taskId, task->savePath, error, L"", L"", 0);
  if (error != 0 && m_promptDownloadFail) {
    m_posted.Post(&WebInvokeHandler::ShowDownloadError, task->saveName);
  }
  return S_OK;
}

// Not inside the downloader's call: the box runs a message loop, in which the window, the
// downloader and the host's client under it may all go.
void WebInvokeHandler::ShowDownloadError(const CZQStringW& saveName) {
  const auto hold = m_ownerWindow;
  ShowNotice(LoadTextAbout(L"TEXT_DownloadError", saveName));
}

void WebInvokeHandler::BindDownloaderEvents() {
  using Self = WebInvokeHandler;
  using From = IDownloaderEvent;
  m_downloaderSink.Bind<&From::OnDownloadCancel>(this, &Self::OnDownloadEvent<&Events::OnCancel>);
  m_downloaderSink.Bind<&From::OnDownloadComplete>(this, &Self::OnDownloadComplete);
  m_downloaderSink.Bind<&From::OnDownloadConnected>(this,
                                                    &Self::OnDownloadEvent<&Events::OnConnected>);
  m_downloaderSink.Bind<&From::OnDownloadPause>(this, &Self::OnDownloadEvent<&Events::OnPause>);
  m_downloaderSink.Bind<&From::OnDownloadProgress>(this, &Self::OnDownloadProgress);
  m_downloaderSink.Bind<&From::OnDownloadResume>(this, &Self::OnDownloadEvent<&Events::OnResume>);
}
