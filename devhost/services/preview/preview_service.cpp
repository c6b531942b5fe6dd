#include "devhost/services/preview/preview_service.h"

#include <future>

#include "devhost/libs/faults.h"
#include "devhost/libs/hash.h"
#include "devhost/libs/log.h"
#include "devhost/libs/loop.h"
#include "devhost/services/account.h"
#include "devhost/services/transfer/group_space.h"
#include "host/groups.h"
#include "host/previewer.h"

namespace devhost {
namespace {

constexpr DWORD kPreviewLimitsItem = 1030;
constexpr std::wstring_view kOwnDomain = L".quorvex.example";

enum Status { kForbidden = 403, kUnavailable = 503 };
enum PageOutcome { kShown = 0, kTransferFailed = 1 };

// Of a form or a query. A name that comes twice has its last value.
CZQStringW Field(std::wstring_view fields, const CZQStringW& name) {
  const std::wstring all = L"&" + std::wstring(fields);
  const CZQStringW marker = L"&" + name + L"=";
  const size_t at = all.rfind(marker.View());
  if (at == all.npos) return {};
  const size_t value = at + marker.View().size();
  return all.substr(value, all.find(L'&', value) - value);
}

DWORD NumberField(std::wstring_view fields, const CZQStringW& name) {
  return wcstoul(Field(fields, name), nullptr, 10);
}

CZQStringW SessionKey() {
  return Util::Convert::Utf8ToWS(The<Account>().LoginValue(Account::kSessionKey));
}

bool IsLoggedIn(const HttpRequest& request, const CZQStringW& form) {
  const auto cookie =
      CZQStringW::Format(L"skey=%s; uin=o%010lu;", SessionKey(), Util::Contact::GetSelfUin());
  return Util::Convert::Utf8ToWS(request.Header("cookie")).Trim() == cookie &&
         NumberField(form, L"bkn") == DeriveFormToken(SessionKey());
}

bool IsLoggedIn(const WebElement& web) {
  const auto sends = [&web](const CZQStringW& name, const CZQStringW& value) {
    const auto cookie = web.cookies.find(name);
    return cookie != web.cookies.end() && cookie->second.value == value &&
           cookie->second.host == PreviewService::kPageHost;
  };
  return sends(L"skey", SessionKey()) &&
         sends(L"uin", CZQStringW::Format(L"o%lu", Util::Contact::GetSelfUin()));
}

}  // namespace

PreviewService::PreviewService() {
  The<Desktop>().OfferKind<WebElement>(WebElement::kKind);
  The<Account>().serverConfig[kPreviewLimitsItem] =
      MakeSwitches({{std::to_wstring(kSizeLimit), L"doc;docx;ppt;pptx;rtf;pdf;zip;rar;7z;txt"}});
  The<HttpServer>().Route(kKeyPath, std::bind_front(&PreviewService::AnswerOnMainLoop, this));
}

// The server calls on a thread of its own, and the group's space belongs to the main one.
HttpResponse PreviewService::AnswerOnMainLoop(const HttpRequest& request) {
  using namespace std::chrono_literals;
  const auto promise = std::make_shared<std::promise<HttpResponse>>();
  auto answer = promise->get_future();
  The<Loop>().Post([this, promise, request] { promise->set_value(Answer(request)); });
  while (answer.wait_for(10ms) != std::future_status::ready) {
    if (m_stopped) return {.status = kUnavailable};
  }
  return answer.get();
}

HttpResponse PreviewService::Answer(const HttpRequest& request) {
  const CZQStringW form = Util::Convert::Utf8ToWS(request.body);
  if (Fails("preview.key")) return {.status = kUnavailable};
  if (request.method != "POST" || !IsLoggedIn(request, form)) return {.status = kForbidden};

  const DWORD groupUin = Util::Group::GetUinByCode(NumberField(form, L"gc"));
  const SharedFile* file = The<GroupSpace>().Find(groupUin, Field(form, L"fp"));
  if (!file || file->busId != NumberField(form, L"bs")) return {.body = R"({"preInfo":[]})"};

  const CZQStringW key = Util::Encode::Encode16(RandomBytes(16));
  The<Log>().AddSecret(key);
  m_tickets[key] = {groupUin, file->FileId()};
  return {.body = Util::Convert::Utf8FromWS(CZQStringW::Format(
              LR"({"preInfo":[{"rkey":"%s","dns":"%s","ip":"127.0.0.1","port":443}]})", key,
              kPageHost))};
}

void PreviewService::RunPage(WebElement& web) {
  if (silentPages) return;
  const auto ticket = m_tickets.find(Field(web.navigations.back(), L"rkey"));
  if (Fails("preview.page") || ticket == m_tickets.end() || !IsLoggedIn(web)) {
    return web.Raise(YKEventId::NavigateError);
  }
  const SharedFile* file = The<GroupSpace>().Find(ticket->second.groupUin, ticket->second.fileId);
  if (file) shown.push_back(file->name);
  web.Invoke(L"NotifyComplete", file ? kShown : kTransferFailed);
}

}  // namespace devhost

BOOL Util::URL::IsQuorvexUrl(LPCWSTR host) {
  const CZQStringW name = CZQStringW(host).MakeLower();
  return name.View().ends_with(devhost::kOwnDomain) &&
         name.View().find_first_not_of(L"abcdefghijklmnopqrstuvwxyz0123456789-.") ==
             std::wstring_view::npos;
}
