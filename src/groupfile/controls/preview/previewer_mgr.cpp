#include "groupfile/controls/preview/previewer_mgr.h"

#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "groupfile/controls/preview/preview_key_blanking.h"
#include "host/account.h"
#include "host/groups.h"

namespace {

constexpr DWORD kPreviewLimitsItem = 1030;
constexpr UINT kCgiTimeoutMs = 1500;

// An item's "value" lists extensions, and its "id" is their size limit.
bool Admits(const Bag& item, const CZQStringW& extension, DWORD fileSize) {
  int64_t limit = 0;
  Util::Convert::StringToInt64(item.GetString("id"), limit);
  return item.GetString("value").Find(extension) >= 0 && fileSize <= limit;
}

bool IsPreviewable(const CZQStringW& fileName, DWORD fileSize) {
  const auto items = GetServerConfigData(kPreviewLimitsItem).GetArray("Item").Bags();
  const auto extension = PreviewExtension(fileName);
  return extension && std::ranges::any_of(items, [&](const Bag& item) {
           return Admits(item, *extension, fileSize);
         });
}

}  // namespace

CGroupFilePreviewerMgr::CGroupFilePreviewerMgr() { m_oHttpCgiDownload.SetUIInterface(this); }

STDMETHODIMP CGroupFilePreviewerMgr::OpenPreview(UINT_PTR, IZQData* request) {
  return request ? NoThrow([&] { return StartFetchFileListCgi(request); }) : E_FAIL;
}

STDMETHODIMP_(BOOL) CGroupFilePreviewerMgr::LoadPreviewConfig(LPCWSTR fileName, DWORD fileSize) {
  return NoThrow([&] { return IsPreviewable(fileName, fileSize) ? S_OK : S_FALSE; }) == S_OK;
}

STDMETHODIMP_(BOOL) CGroupFilePreviewerMgr::SetOwnerValue(BOOL viewerClosed) {
  m_bViewerClosed = viewerClosed;
  return TRUE;
}

HRESULT CGroupFilePreviewerMgr::StartFetchFileListCgi(const Bag& request) {
  LogError(kPreviewLogTag, L"StartFetchFileListCgi");
  if (m_oHttpCgiDownload.IsRunning()) {
    LogError(kPreviewLogTag, L"m_oHttpCgiDownload.IsRunning");
    return E_FAIL;
  }
  if (!SendRequest(request) || !ShowLoading(request)) return E_FAIL;
  m_bViewerClosed = false;
  return S_OK;
}

// Gives the form token that goes with the cookie.
std::optional<DWORD> CGroupFilePreviewerMgr::AddSkey2Cookie() {
  const auto sessionKey = GetSessionKey();
  if (!sessionKey) return std::nullopt;
  const auto uinPart = CZQStringW::Format(L"uin=o%010lu; ", Util::Contact::GetSelfUin());
  m_oHttpCgiDownload.AddInfo(L"Cookie", CZQStringW::Format(L"skey=%s; ", *sessionKey) + uinPart);
  LogError(kPreviewLogTag, L"%s", uinPart);
  m_oHttpCgiDownload.SetWithCookie(FALSE);
  return DeriveFormToken(*sessionKey);
}

bool CGroupFilePreviewerMgr::SendRequest(const Bag& request) {
  m_oHttpCgiDownload.ClearRequestHeader();
  const auto bkn = AddSkey2Cookie();
  if (!bkn) {
    LogError(kPreviewLogTag, L"AddSkey2Cookie Failed");
    return false;
  }
  m_strSource = request.GetString("strSource");
  m_nFileType = GetPreviewFileType(request.GetString("strFileName"));

  const std::string form = MakePreviewForm(*bkn, request);
  const bool sent = m_oHttpCgiDownload.HttpRequestToBuffer(
      LoadText(L"URL_Stashbay_Preview_GETRKEYCGI"), HttpMethod::Post, form.data(),
      static_cast<DWORD>(form.size()));
  // Also after a refusal: a window that waits for its retry must come to an end.
  m_cgiTimer.SetTimeout(kCgiTimeoutMs);
  if (!sent) LogError(kPreviewLogTag, L"HttpDownload Fail");
  return sent;
}

bool CGroupFilePreviewerMgr::ShowLoading(const Bag& request) {
  const Bag loading = Bag::Create().Set("iState", PreviewState::Loading).Set("fetchData", request);
  // The framework may also have destroyed the window without a word.
  if (m_spViewer && !Util::YK::IsValidYKElement(m_spViewer)) m_spViewer = nullptr;
  if (m_bViewerClosed && m_spViewer) std::exchange(m_spViewer, nullptr)->Close();
  LogError(kPreviewLogTag, L"启动CGI拉取，打开预览窗口，loading状态");

  if (m_spViewer) {
    m_spViewer->SetPreviewUrl(loading);
  } else if (!CreatePreviewWindow(loading)) {
    return false;
  }
  ReportGroupDataItem(Util::Group::GetCodeByUin(request.GetDWord("dwGroupId")), 0x8004187, 1);
  return true;
}

// A window that could not be built is not kept: it has no faces to show.
bool CGroupFilePreviewerMgr::CreatePreviewWindow(const Bag& content) {
  const CComPtr<IGroupSharePreViewer> viewer = Make<CGroupSharePreViewer>();
  if (viewer->Create(nullptr, content) != S_OK) {
    LogError(kPreviewLogTag, L"预览控件加载失败");
    viewer->Close();
    return false;
  }
  m_spViewer = viewer;
  viewer->Show(SW_SHOWNORMAL);
  return true;
}

void CGroupFilePreviewerMgr::OnComplete(CHttpClient* client, DWORD error) {
  const auto hold = KeepAlive();
  NoThrow([&] { OnDownloadComplete(client, error); });
}

void CGroupFilePreviewerMgr::OnDownloadComplete(const CHttpClient* client, DWORD error) {
  LogError(kPreviewLogTag, L"CGI拉取返回");
  m_cgiTimer.Erase();
  if (!client || error != 0) {
    LogError(kPreviewLogTag, L"CGI返回数据错误");
    return ShowError();
  }
  ReadReply(Util::Convert::Utf8ToWS(client->GetDownloadedBuffer()));
}

void CGroupFilePreviewerMgr::ReadReply(const CZQStringW& reply) {
  const auto root = ParseJson(reply);
  // Blanked as parsed, so that no spelling of the name lets the key through. A text that does not
  // parse cannot be blanked that way, and its length is all that is logged of it.
  if (root) {
    LogError(kPreviewLogTag, L"解析json:%s", WriteJson(BlankPreviewKeys(*root)).Trim());
  } else {
    LogError(kPreviewLogTag, L"解析json:<%d characters, not JSON>", reply.GetLength());
  }
  if (!root || !root->isObject()) {
    LogError(kPreviewLogTag, L"Json解析失败");
    return ShowError();
  }
  const Json::Value& servers = JsonMember(*root, "preInfo");
  if (!servers.isArray() || servers.empty()) return ShowFileDeleted(kPreviewLogTag);

  const Json::Value& server = servers[0];
  const PreviewTicket ticket = {JsonAsString(JsonMember(server, "rkey")),
                                JsonAsString(JsonMember(server, "dns")),
                                std::to_wstring(JsonAsInt64(JsonMember(server, "port")))};
  if (ticket.dns.IsEmpty()) return ShowFileDeleted(L"GroupSharePreview2");
  // The login cookies would go to that host. The window's own timer ends its wait.
  if (!Util::URL::IsQuorvexUrl(ticket.dns)) return LogInfo(kPreviewLogTag, L"非Quorvex所属域名");

  LogError(kPreviewLogTag, L"获取到CGI数据 dns:%s, ip:%s, port:%s", BlankKeyParameters(ticket.dns),
           BlankKeyParameters(JsonAsString(JsonMember(server, "ip"))), ticket.port);
  ShowPage(ticket);
}

void CGroupFilePreviewerMgr::ShowPage(const PreviewTicket& ticket) {
  const Bag page = Bag::Create()
                       .Set("strPreviewUrl", MakePreviewUrl(ticket, m_nFileType, m_strSource))
                       .Set("strDns", ticket.dns)
                       .Set("strPort", ticket.port);
  LogError(
      kPreviewLogTag, L"url空缺替换，url:%s",
      BlankKeyParameters(MakePreviewUrl({{}, ticket.dns, ticket.port}, m_nFileType, m_strSource)));
  LogError(kPreviewLogTag, L"JSON解析成功");

  if (m_spViewer) {
    m_spViewer->SetPreviewUrl(page);
  } else {
    CreatePreviewWindow(page.Set("iState", PreviewState::Loading));
  }
}

void CGroupFilePreviewerMgr::OnCgiTimeout() {
  ShowError();
  m_oHttpCgiDownload.CancelDownload();
}

void CGroupFilePreviewerMgr::ShowError() {
  if (m_spViewer) m_spViewer->SetLoadingTimer(FALSE, TRUE, FALSE);
}

void CGroupFilePreviewerMgr::ShowFileDeleted(LPCWSTR logTag) {
  LogInfo(logTag, L"预览文件已被删除");
  if (m_spViewer) m_spViewer->ShowFileDeleted();
}
