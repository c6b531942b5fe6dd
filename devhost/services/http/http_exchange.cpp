#include "devhost/services/http/http_exchange.h"

#include <wininet.h>

namespace devhost {
namespace {

constexpr DWORD kTimeoutMs = 60'000;

DWORD LastError() { return GetLastError() ? GetLastError() : ERROR_INTERNET_INTERNAL_ERROR; }

CZQStringW HeaderLines(const HttpQuery& query, uint64_t offset) {
  CZQStringW lines;
  for (const auto& [name, value] : query.headers) {
    if (!value.IsEmpty()) lines += name + L": " + value + L"\r\n";
  }
  if (offset > 0) lines += CZQStringW::Format(L"Range: bytes=%I64u-\r\n", offset);
  if (query.method == HttpMethod::Post && !query.headers.contains(L"Content-Type")) {
    lines += L"Content-Type: application/x-www-form-urlencoded\r\n";
  }
  return lines;
}

}  // namespace

std::optional<UrlParts> UrlParts::Parse(const CZQStringW& url) {
  URL_COMPONENTSW parts = {};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = parts.dwUrlPathLength = 1;  // Asks for pointers into the URL.
  if (!InternetCrackUrlW(url, 0, 0, &parts) || parts.dwHostNameLength == 0) return std::nullopt;
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!secure && parts.nScheme != INTERNET_SCHEME_HTTP) return std::nullopt;
  return UrlParts{secure, std::wstring_view(parts.lpszHostName, parts.dwHostNameLength),
                  parts.nPort, std::wstring_view(parts.lpszUrlPath, parts.dwUrlPathLength)};
}

void HttpExchange::Closer::operator()(void* handle) const { InternetCloseHandle(handle); }

DWORD HttpExchange::Open(const HttpQuery& query) {
  const auto url = UrlParts::Parse(query.url);
  if (!url) return ERROR_INTERNET_INVALID_URL;
  m_request.reset();
  m_connection.reset();
  m_session.reset(InternetOpenW(L"Stashbay", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  m_connection.reset(InternetConnectW(m_session.get(), url->host, url->port, nullptr, nullptr,
                                      INTERNET_SERVICE_HTTP, 0, 0));
  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                      INTERNET_FLAG_NO_AUTO_REDIRECT | (url->secure ? INTERNET_FLAG_SECURE : 0) |
                      (query.withCookieStore ? 0 : INTERNET_FLAG_NO_COOKIES);
  m_request.reset(HttpOpenRequestW(m_connection.get(),
                                   query.method == HttpMethod::Post ? L"POST" : L"GET",
                                   url->resource, nullptr, nullptr, nullptr, flags, 0));
  if (!m_request) return LastError();
  DWORD timeout = kTimeoutMs;
  InternetSetOptionW(m_request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
  return ERROR_SUCCESS;
}

DWORD HttpExchange::Send(const HttpQuery& query, uint64_t offset) {
  if (const DWORD error = Open(query)) return error;
  const CZQStringW headers = HeaderLines(query, offset);
  std::string body = query.body;
  const BOOL sent = HttpSendRequestW(m_request.get(), headers, headers.GetLength(), body.data(),
                                     static_cast<DWORD>(body.size()));
  return sent ? ERROR_SUCCESS : LastError();
}

// Asks for the size first, so that a header of any length is read whole.
std::optional<CZQStringW> HttpExchange::ReadHeader(DWORD which) const {
  DWORD size = 0;
  if (HttpQueryInfoW(m_request.get(), which, nullptr, &size, nullptr)) return CZQStringW();
  if (GetLastError() == ERROR_HTTP_HEADER_NOT_FOUND) return CZQStringW();
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (!HttpQueryInfoW(m_request.get(), which, text.data(), &size, nullptr)) return std::nullopt;
  text.resize(size / sizeof(wchar_t));
  return CZQStringW(text);
}

CZQStringW HttpExchange::Header(DWORD which) const { return ReadHeader(which).value_or(L""); }

DWORD HttpExchange::Status() const { return wcstoul(Header(HTTP_QUERY_STATUS_CODE), nullptr, 10); }

std::optional<uint64_t> HttpExchange::ContentLength() const {
  int64_t length = 0;
  const bool known = Util::Convert::StringToInt64(Header(HTTP_QUERY_CONTENT_LENGTH), length);
  return known && length >= 0 ? std::optional<uint64_t>(length) : std::nullopt;
}

CZQStringW HttpExchange::ContentRange() const { return Header(HTTP_QUERY_CONTENT_RANGE); }

std::optional<std::map<CZQStringW, CZQStringW>> HttpExchange::Headers() const {
  const std::optional<CZQStringW> raw = ReadHeader(HTTP_QUERY_RAW_HEADERS_CRLF);
  if (!raw) return std::nullopt;
  std::map<CZQStringW, CZQStringW> headers;
  const std::wstring_view lines = *raw;
  for (size_t start = 0, end; (end = lines.find(L"\r\n", start)) != lines.npos; start = end + 2) {
    const std::wstring_view line = lines.substr(start, end - start);
    if (const size_t colon = line.find(L':'); colon != line.npos) {
      CZQStringW name(line.substr(0, colon));
      CZQStringW value(line.substr(colon + 1));
      headers[name.MakeLower()] = value.Trim();
    }
  }
  return headers;
}

CZQStringW HttpExchange::RedirectFrom(const CZQStringW& url) const {
  const CZQStringW location = Header(HTTP_QUERY_LOCATION);
  if (Status() / 100 != 3 || location.IsEmpty()) return {};
  wchar_t whole[4096];
  DWORD size = ARRAYSIZE(whole);
  return InternetCombineUrlW(url, location, whole, &size, ICU_NO_ENCODE) ? whole : L"";
}

DWORD HttpExchange::Read(std::string& chunk) const {
  DWORD count = 0;
  if (!InternetReadFile(m_request.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &count)) {
    return LastError();
  }
  chunk.resize(count);
  return ERROR_SUCCESS;
}

}  // namespace devhost
