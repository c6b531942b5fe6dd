#include "clouddrive/cloudpage/previews.h"

#include <algorithm>

#include "clouddrive/cloudpage/web_invoke_handler_sink.h"
#include "frame/hostsdk/log.h"
#include "host/cloud_drive.h"
#include "host/file_system.h"
#include "host/picture_viewer.h"

namespace {

constexpr wchar_t kLog[] = L"FileManager:Nubilet";
constexpr wchar_t kPreviewAppId[] = L"30012";
constexpr int kMostRetries = 3;

CZQStringW LowerCaseSuffix(const CZQStringW& fileName) {
  return Util::FS::GetFileSuffix(fileName).MakeLower();
}

}  // namespace

bool IsPreviewableImage(const CZQStringW& fileName) {
  constexpr std::wstring_view kSuffixes[] = {L"png", L"jpg", L"bmp", L"jpeg", L"gif"};
  return std::ranges::count(kSuffixes, LowerCaseSuffix(fileName).View()) > 0;
}

bool ShowImagePreview(const CZQStringW& url) {
  constexpr DWORD kLoadFromUrl = 4;
  const auto viewer = GetHostService<IPictureViewer>();
  const Bag picture = Bag::Create();
  if (!viewer || !picture) return false;
  viewer->ShowPicture(picture.Set("g_dwLoadingType", kLoadFromUrl)
                          .Set("g_bsUrl", url)
                          .Set("g_bShowSaveCirrumBtn", false));
  return true;
}

bool ShowDocumentPreview(const CZQStringW& fileId, const CZQStringW& fileName, uint64_t size) {
  constexpr int kCloudDocument = 1;
  constexpr GUID kCaller = ATL::Guid("A92E7BBB-61D2-4C92-868B-90AFAFF523C9");
  const auto viewer = GetHostService<IFileViewService>();
  if (!viewer) {
    LogError(kCirrumLog, L"spFileviewService is NULL");
    return false;
  }
  const Bag file = Bag::Create()
                       .Set("str_file_id", fileId)
                       .Set("str_file_name", fileName)
                       .Set("uint32_preview_type", DWORD{0})
                       .Set("uint64_file_size", size)
                       .Set("str_app_id", kPreviewAppId)
                       .Set("uint32_can_download", DWORD{0})
                       .Set("uint32_load_time_report_id", DWORD{0x80035a0})
                       .Set("uint32_show_time_report_id", DWORD{0x80035a1});
  return SUCCEEDED(viewer->RequestPreview(kCloudDocument, kCaller, file));
}

PreviewTypes::PreviewTypes() {
  m_transferSink.Bind<&INubiletTransferFileEvent::OnEvent>(this, &PreviewTypes::OnEvent);
  m_transferSink.Register();
}

HRESULT PreviewTypes::RequestPreviewType() {
  const auto service = GetHostService<ICirrumTransferService>();
  if (!service) return E_FAIL;
  const HRESULT hr = service->RequestPreviewType(kPreviewAppId);
  LogInfo(kLog, L"CNubiletManagerPageLogic::RequestPreviewType  RequestPreviewType return HR(%x)",
          hr);
  return hr;
}

void PreviewTypes::Stop() {
  m_transferSink.Clear();
  m_transferSink.Unregister();
}

bool PreviewTypes::Accepts(const CZQStringW& fileName) const {
  return m_suffixes.contains(LowerCaseSuffix(fileName));
}

HRESULT PreviewTypes::OnEvent(IZQData* data) {
  const Bag reply = data;
  if (!reply) return E_FAIL;
  if (reply.GetDWord("uint32_sub_cmd") != kPreviewTypeSubCmd) return S_OK;

  const DWORD code = reply.GetDWord("uint32_return_code");
  LogInfo(kLog, L"CNubiletManagerPageLogic::OnRequestPreviewTypeComplete  dwRetCode(%d)", code);
  const Bag body = reply.GetBag("msg_get_preview_type_rsp_body");
  if (code != 0 || !body) return Retry(body);

  for (const Bag& type : body.GetArray("rpt_msg_preview_type_info").Bags()) {
    const CZQStringW suffix = type.GetString("str_preview_type_name").MakeLower();
    LogInfo(kLog, L"PreviewType(%s)", suffix);
    m_suffixes.insert(suffix);
  }
  return S_OK;
}

HRESULT PreviewTypes::Retry(const Bag& body) {
  LogError(kLog, L"Fail spRspData(%p)  CurrentRetryCount(%d)", body.Get(), m_retries);
  if (++m_retries > kMostRetries) return E_FAIL;
  RequestPreviewType();
  return S_FALSE;
}
