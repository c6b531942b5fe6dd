// The page's smaller requests: boxes, opening and previewing files, the desktop client, login data.
#include "clouddrive/cloudpage/flash.h"
#include "clouddrive/cloudpage/web_invoke_handler.h"
#include "clouddrive/shared/cloud_client.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "frame/hostsdk/shell.h"
#include "host/file_system.h"

namespace {

using Events = IWebInvokeHandlerSink;

int IconTypeOf(const PageCall& call) { return call.At(2).vt == VT_I4 ? call.At(2).lVal : 0; }

template <class Test>
HRESULT AnswerCanPreview(const PageCall& call, Test canPreview) {
  if (call.Count() != 1) return S_FALSE;
  const CZQStringW name = call.Text(0);
  return name.IsEmpty() ? call.Answer(false, S_FALSE) : call.Answer(canPreview(name));
}

HRESULT RefusePreview(const PageCall& call, LPCWSTR reason = L"参数个数错误") {
  constexpr uint32_t kRefused = 1;
  LogError(kCirrumLog, L"OnPreviewDocument %s", reason);
  return call.AnswerCode(kRefused, E_FAIL);
}

void ReportAboutCloudClient(const CZQStringW& moduleName, LPCWSTR id) {
  if (moduleName == kCloudClientModule) Report(id);
}

}  // namespace

// Nothing here depends on the page's choice, so only its form is checked.
HRESULT WebInvokeHandler::AllowShowMessage(const PageCall& call) {
  return call.Count() == 1 ? S_OK : E_FAIL;
}

HRESULT WebInvokeHandler::PageLoadComplete(const PageCall& call) {
  const bool loaded = call.Count() == 1 && call.IsTrue(0) && call.At(0).boolVal == VARIANT_TRUE;
  return loaded ? Fire(&Events::OnPageLoadComplete, TRUE) : E_FAIL;
}

HRESULT WebInvokeHandler::MsgBoxAlert(const PageCall& call) {
  if (call.Count() != 3) return E_FAIL;
  return Fire(&Events::OnMsgBoxAlert, call.Text(0), call.Text(1), IconTypeOf(call));
}

HRESULT WebInvokeHandler::MsgBoxConfirm(const PageCall& call) {
  if (call.Count() != 3) return E_FAIL;
  int answer = 0;
  const HRESULT hr =
      Fire(&Events::OnMsgBoxConfirm, call.Text(0), call.Text(1), IconTypeOf(call), &answer);
  return call.Answer(answer > 0, hr);
}

HRESULT WebInvokeHandler::InstallCirrum(const PageCall&) {
  if (LaunchCloudClient()) return S_OK;
  if (!RequestCloudClientInstall()) return E_FAIL;
  Report(L"0x8002c83");
  return S_OK;
}

void WebInvokeHandler::OnInstallFinish(LPCWSTR moduleName) {
  ReportAboutCloudClient(moduleName, L"0x8002c8a");
}

void WebInvokeHandler::OnInstallCancel(LPCWSTR moduleName) {
  ReportAboutCloudClient(moduleName, L"0x8002c8b");
}

HRESULT WebInvokeHandler::OpenFile(const PageCall& call) {
  Report(L"0x8002c81");
  const bool opened = call.Count() == 1 && !call.Text(0).IsEmpty() && WinShell::Open(call.Text(0));
  return call.Answer(opened, opened ? S_OK : E_FAIL);
}

HRESULT WebInvokeHandler::OpenFileDirectory(const PageCall& call) {
  Report(L"0x8002c82");
  CZQStringW path = Util::FS::CombinePath(call.Text(1), call.Text(2));
  // A quote would end the argument, and what follows it would be Explorer's to run.
  if (call.Count() != 3 || call.Text(1).IsEmpty() || call.Text(2).IsEmpty() ||
      path.Find(L"\"") >= 0) {
    return call.Answer(false, E_FAIL);
  }
  if (const auto task = FindTaskById(call.Text(0))) path += TempFileExtOf(task->downloader);

  const CZQStringW parameters = L"/select, \"" + path + L"\"";
  LogInfo(kCirrumLog, L"OpenFolder:%s", parameters);
  const bool opened = WinShell::Open(L"Explorer.exe", parameters);
  return call.Answer(opened, opened ? S_OK : E_FAIL);
}

HRESULT WebInvokeHandler::FlashEnable(const PageCall& call) {
  const bool installed = GetFlashVersion() != 0;
  LogInfo(kCirrumLog, L"FlashEnable:%d", installed);
  return call.Answer(installed, installed ? S_OK : E_FAIL);
}

HRESULT WebInvokeHandler::PreviewImage(const PageCall& call) {
  if (call.Count() != 2) return RefusePreview(call);
  if (call.Text(0).IsEmpty()) return E_FAIL;
  return call.AnswerCode(ShowImagePreview(call.Text(0)) ? S_OK : E_FAIL);
}

HRESULT WebInvokeHandler::PreviewDocument(const PageCall& call) {
  if (call.Count() != 4) return RefusePreview(call);
  for (UINT i = 0; i < call.Count(); ++i) {
    if (call.Text(i).IsEmpty()) return RefusePreview(call, L"无效参数");
  }
  const bool shown =
      ShowDocumentPreview(call.Text(0) + call.Text(1), call.Text(2), SizeFromText(call.Text(3)));
  return shown ? call.AnswerCode(0) : RefusePreview(call);
}

HRESULT WebInvokeHandler::IsCanPreviewImage(const PageCall& call) {
  return AnswerCanPreview(call, IsPreviewableImage);
}

HRESULT WebInvokeHandler::IsCanPreviewDocument(const PageCall& call) {
  return AnswerCanPreview(call, std::bind_front(&PreviewTypes::Accepts, &m_previewTypes));
}

HRESULT WebInvokeHandler::SetEnable(const PageCall& call) {
  if (call.Count() != 2 || call.At(0).vt != VT_BSTR || call.At(1).vt != VT_BOOL) {
    return call.AnswerCode(E_FAIL);
  }
  if (call.Text(0).CompareNoCase(L"PromptDownloadFail") == 0) m_promptDownloadFail = call.IsTrue(1);
  return call.AnswerCode(0);
}

HRESULT WebInvokeHandler::GetVersion(const PageCall& call) {
  return call.AnswerCode(GetHostVersionNumber());
}

HRESULT WebInvokeHandler::BrowserForFolder(const PageCall& call) {
  const auto folder = BrowseForFolder();
  return folder ? call.AnswerText(*folder) : call.AnswerText({}, S_FALSE);
}

HRESULT WebInvokeHandler::WindowFunctionMounted(const PageCall& call) {
  GetLoginData(call);
  Fire(&Events::OnTrellinComplete);
  return S_OK;
}

// JSInvoke has let only a trusted page this far.
HRESULT WebInvokeHandler::GetLoginData(const PageCall&) {
  Fire(&Events::OnQueryLoginData);
  return S_OK;
}
