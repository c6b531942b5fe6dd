#include "clouddrive/cloudpage/web_invoke_handler.h"

#include "clouddrive/shared/trusted_origins.h"
#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/shell.h"
#include "host/file_system.h"

// In the order in which the page is told of them.
constinit const WebInvokeHandler::PageFunction WebInvokeHandler::kPageFunctions[] = {
    {L"DragDownload", &WebInvokeHandler::DragDownload},
    {L"ClickDownload", &WebInvokeHandler::ClickDownload},
    {L"AbortDownload", &WebInvokeHandler::AbortDownload},
    {L"PauseDownload", &WebInvokeHandler::ControlDownload<&IDownloader::Pause>},
    {L"ResumeDownload", &WebInvokeHandler::ControlDownload<&IDownloader::Resume>},
    {L"AllowShowMessage", &WebInvokeHandler::AllowShowMessage},
    {L"PageLoadComplete", &WebInvokeHandler::PageLoadComplete},
    {L"MsgBox_Alert", &WebInvokeHandler::MsgBoxAlert},
    {L"MsgBox_Confirm", &WebInvokeHandler::MsgBoxConfirm},
    {L"DragMultiFileDownload", &WebInvokeHandler::DragMultiFileDownload},
    {L"InstallCirrum", &WebInvokeHandler::InstallCirrum},
    {L"OpenFile", &WebInvokeHandler::OpenFile},
    {L"OpenFileDirectory", &WebInvokeHandler::OpenFileDirectory},
    {L"FileSign", &WebInvokeHandler::Uploads<&PageUploads::FileSign>},
    {L"SelectFiles", &WebInvokeHandler::Uploads<&PageUploads::SelectFiles>},
    {L"SelectFile", &WebInvokeHandler::Uploads<&PageUploads::SelectFile>},
    {L"SelectFolder", &WebInvokeHandler::Uploads<&PageUploads::SelectFolder>},
    {L"AsyncSelectFolder", &WebInvokeHandler::AsyncSelectFolder},
    {L"CancelAsyncSelectFolder", &WebInvokeHandler::CancelAsyncSelectFolder},
    {L"GetFileSize", &WebInvokeHandler::Uploads<&PageUploads::GetFileSize>},
    {L"UploadFile", &WebInvokeHandler::Uploads<&PageUploads::UploadFile>},
    {L"UploadFileV2", &WebInvokeHandler::Uploads<&PageUploads::UploadFileV2>},
    {L"ResumeFileLocal", &WebInvokeHandler::Uploads<&PageUploads::ResumeFileLocal>},
    {L"ResumeFile", &WebInvokeHandler::Uploads<&PageUploads::ResumeFile>},
    {L"StopUpload", &WebInvokeHandler::Uploads<&PageUploads::StopUpload>},
    {L"StopFileSign", &WebInvokeHandler::Uploads<&PageUploads::StopFileSign>},
    {L"ReleaseLocal", &WebInvokeHandler::Uploads<&PageUploads::ReleaseLocal>},
    {L"FlashEnable", &WebInvokeHandler::FlashEnable},
    {L"PreviewImage", &WebInvokeHandler::PreviewImage},
    {L"PreviewDocument", &WebInvokeHandler::PreviewDocument},
    {L"GetFileSizeString", &WebInvokeHandler::Uploads<&PageUploads::GetFileSizeString>},
    {L"IsCanPreviewImage", &WebInvokeHandler::IsCanPreviewImage},
    {L"IsCanPreviewDocument", &WebInvokeHandler::IsCanPreviewDocument},
    {L"SetEnable", &WebInvokeHandler::SetEnable},
    {L"GetSupportFunctions", &WebInvokeHandler::GetSupportFunctions},
    {L"GetVersion", &WebInvokeHandler::GetVersion},
    {L"GetFolderFilesCount", &WebInvokeHandler::GetFolderFilesCount},
    {L"GetFolderFilesInfo", &WebInvokeHandler::GetFolderFilesInfo},
    {L"ReleaseFolderFilesData", &WebInvokeHandler::ReleaseFolderFilesData},
    {L"DragFiles", &WebInvokeHandler::DragFiles},
    {L"BrowserForFolder", &WebInvokeHandler::BrowserForFolder},
    {L"RawDownloadFile", &WebInvokeHandler::RawDownloadFile},
    {L"UploadFileV3", &WebInvokeHandler::Uploads<&PageUploads::UploadFileV3>},
    {L"windowFunctionMounted", &WebInvokeHandler::WindowFunctionMounted},
    {L"GetLoginData", &WebInvokeHandler::GetLoginData},
};

WebInvokeHandler::WebInvokeHandler() {
  m_asyncSink.Bind<&IZQAsyncCallback::OnAsyncCall>(this, &WebInvokeHandler::OnAsyncCall);
  m_scriptHostSink.Bind<&IWebJSHost::JSInvoke>(this, &WebInvokeHandler::JSInvoke);
  BindDownloaderEvents();
  for (auto& sink : m_chatFrameSinks) {
    sink.Bind<&IWBChatFrameExt::OnEvent>(this, &WebInvokeHandler::OnChatFrameEvent);
    sink.Register();
  }
  m_clickInstallSink.Bind<&IClickInstEvt::OnInstallFinish>(this,
                                                           &WebInvokeHandler::OnInstallFinish);
  m_clickInstallSink.Bind<&IClickInstEvt::OnInstallCancel>(this,
                                                           &WebInvokeHandler::OnInstallCancel);
  m_clickInstallSink.Register();
  m_previewTypes.RequestPreviewType();
}

void WebInvokeHandler::SetOwnerWindow(IYKStandardWin* window) {
  m_uploads.SetOwnerWindow(window);
  m_ownerWindow = window;
}

void WebInvokeHandler::Init() {
  if (m_webControl) OfferPageFunctions(m_webControl, kPageFunctions, m_scriptHostSink);
  m_uploads.Init([this](VrxEvent type, const CZQStringW& json) {
    return Fire(&IWebInvokeHandlerSink::OnVrxEvent, type, json);
  });
  if (!m_cloudDownloader) m_cloudDownloader = GetDownloader(DownloaderType::Cloud);
  m_acceleratedDownloader = GetDownloader(DownloaderType::Accelerated);
  if (!m_httpDownloader) m_httpDownloader = GetDownloader(DownloaderType::Http);
}

void WebInvokeHandler::Uninit() {
  m_previewTypes.Stop();
  CancelAllDownloads();
  m_scriptHostSink.Clear();
  m_notifier.Deregister();
  for (auto& sink : m_chatFrameSinks) {
    sink.Clear();
    sink.Unregister();
  }
  m_downloaderSink.Clear();
  m_asyncSink.Clear();
  m_clickInstallSink.Clear();
  m_clickInstallSink.Unregister();
  m_acceleratedDownloader = m_httpDownloader = m_cloudDownloader = nullptr;
  m_folderScans.clear();
  m_uploads.Uninit();
  SetOwnerWindow(nullptr);
}

HRESULT WebInvokeHandler::JSInvoke(LPCWSTR function, DISPPARAMS* arguments, VARIANT* result) {
  const auto hold = m_ownerWindow;
  const CZQStringW name = function;
  LogInfo(kCirrumLog, L"WebInvokeHandler::JSInvoke Function %s", name);
  LogError(kCirrumLog, L"GetIDByFuncName  %s", name);
  const PageFunction* known = FindPageFunction(kPageFunctions, name);
  if (!known) {
    LogError(kCirrumLog, L"GetIDByFuncName Fail");
    LogInfo(kCirrumLog, L"WebInvokeHandler::JSInvoke Unknown Function %s", name);
    return E_FAIL;
  }
  if (!IsPageTrusted()) {
    LogError(kCirrumLog, L"WebInvokeHandler::JSInvoke Untrusted Page");
    return E_FAIL;
  }
  return (this->*known->run)({arguments, result, PageCall::Order::FirstArgumentFirst});
}

bool WebInvokeHandler::IsPageTrusted() const {
  return ShowsTrustedPage(m_webControl, kCloudPageOrigins);
}

HRESULT WebInvokeHandler::OnAsyncCall(UINT id) {
  const auto hold = m_ownerWindow;
  if (id == kCompleteDrop) return CompleteDrop();
  return id == kCompleteChatDrop ? CompleteChatDrop() : S_OK;
}

HRESULT WebInvokeHandler::GetSupportFunctions(const PageCall& call) {
  Json::Value answer;
  for (const PageFunction& function : kPageFunctions) {
    answer["SupportFunctions"].append(JsonText(function.name));
  }
  return call.AnswerText(WriteJson(answer));
}

void WebInvokeHandler::ShowNotice(const CZQStringW& text) const {
  if (!IsOpen()) return;
  Util::Misc::MessageBoxW(m_webControl, text, LoadText(L"Tip_Tip"), MB_ICONINFORMATION);
}

std::optional<CZQStringW> WebInvokeHandler::BrowseForFolder() const {
  const auto folder =
      WinShell::BrowseForFolder(WindowOf(m_webControl), LoadText(L"IDS_BrowserForFolder"), 0);
  if (!folder || folder->IsEmpty() || !IsOpen()) return std::nullopt;
  return Util::FS::CombinePath(*folder, L"");
}
