#include "host/http_client.h"

#include <algorithm>

#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/http/http_job.h"
#include "devhost/services/http/http_server.h"

using devhost::HttpJob;
using devhost::The;

namespace {

// The client whose sink is being called, on the main loop.
const CHttpClient* g_calling = nullptr;
int g_destroyedInTheirOwnCalls = 0;

// Touches nothing of the client when it ends, since the call may have destroyed it.
class CallingScope {
 public:
  explicit CallingScope(const CHttpClient* client) : m_earlier(std::exchange(g_calling, client)) {}
  CallingScope(const CallingScope&) = delete;
  CallingScope& operator=(const CallingScope&) = delete;
  ~CallingScope() { g_calling = m_earlier; }

 private:
  const CHttpClient* const m_earlier;
};

bool HasLineBreak(const std::pair<const CZQStringW, CZQStringW>& header) {
  return (header.first + header.second).View().find_first_of(L"\r\n") != std::wstring_view::npos;
}

}  // namespace

class CHttpClient::Impl {
 public:
  explicit Impl(CHttpClient* client) : m_client(client) {}

  bool Start(const CZQStringW& url, HttpMethod method, std::string body, HttpJob::Target target) {
    const auto parts = devhost::UrlParts::Parse(url);
    if (running || !parts || std::ranges::any_of(headers, HasLineBreak)) return false;
    if (devhost::Fails("http.start")) return false;

    devhost::HttpQuery query{url, method, headers, std::move(body), withCookie};
    if (parts->host.View().ends_with(L".example")) {
      query.url = The<devhost::HttpServer>().Url("") + parts->resource;
    }
    job = std::make_shared<HttpJob>(std::move(query), std::move(target),
                                    [this](const HttpJob::News& news) { Deliver(news); });
    The<devhost::HttpThreads>().Start(job);
    return running = true;
  }

  CZQHttpDownloadSink* sink = nullptr;
  DWORD eventMask = kAllEvents;
  bool autoResume = false;
  bool withCookie = true;
  std::map<CZQStringW, CZQStringW> headers;
  std::shared_ptr<HttpJob> job;
  bool running = false;

 private:
  // The sink may destroy the client.
  void Deliver(const HttpJob::News& news) {
    if (news.event == HttpJob::Error || news.event == HttpJob::Complete) running = false;
    if (!sink || (news.event != HttpJob::Complete && !(eventMask & 1 << news.event))) return;
    const auto done = static_cast<DWORD>(news.done);
    const auto total = static_cast<DWORD>(news.total);
    const CallingScope calling(m_client);
    switch (news.event) {
      case HttpJob::Connecting:
        return sink->OnConnecting(m_client, news.url);
      case HttpJob::Connected:
        return sink->OnConnected(m_client);
      case HttpJob::Started:
        return sink->OnDownloadStart(m_client, done, total);
      case HttpJob::Progress:
        return sink->OnProgress(m_client, done, total);
      case HttpJob::Redirected:
        return sink->OnRedirected(m_client, news.url);
      case HttpJob::Error:
        return sink->OnError(m_client, news.error);
      case HttpJob::Complete:
        return sink->OnComplete(m_client, news.error);
    }
  }

  CHttpClient* const m_client;
};

CHttpClient::CHttpClient() : m_impl(std::make_unique<Impl>(this)) {}

CHttpClient::~CHttpClient() {
  if (g_calling == this) ++g_destroyedInTheirOwnCalls;
  CancelDownload();
}

int devhost::HttpClientsDestroyedInTheirOwnCalls() { return g_destroyedInTheirOwnCalls; }

void CHttpClient::SetUIInterface(CZQHttpDownloadSink* sink) { m_impl->sink = sink; }

void CHttpClient::SetEventMask(DWORD mask) { m_impl->eventMask = mask; }

void CHttpClient::SetAutoResume(BOOL resume) { m_impl->autoResume = resume; }

void CHttpClient::SetWithCookie(BOOL withCookie) { m_impl->withCookie = withCookie; }

void CHttpClient::AddInfo(LPCWSTR name, LPCWSTR value) { m_impl->headers[name] = value; }

void CHttpClient::ClearRequestHeader() { m_impl->headers.clear(); }

BOOL CHttpClient::Download(LPCWSTR url, const SYSTEMTIME*, LPCWSTR path, int, const uint64_t*) {
  const std::filesystem::path file = devhost::PlainPath(path);
  return !file.empty() && m_impl->Start(url, HttpMethod::Get, {}, {file, m_impl->autoResume});
}

BOOL CHttpClient::HttpRequestToBuffer(LPCWSTR url, HttpMethod method, const void* body,
                                      DWORD length) {
  const auto* bytes = static_cast<const char*>(body);
  return m_impl->Start(url, method, {bytes, bytes + length}, {});
}

std::string CHttpClient::GetDownloadedBuffer() const {
  return m_impl->job ? m_impl->job->Body() : std::string();
}

BOOL CHttpClient::IsRunning() const { return m_impl->running; }

void CHttpClient::CancelDownload() {
  if (m_impl->job) m_impl->job->Cancel();
  m_impl->running = false;
}
