// One blocking request and its answer, over WinINet.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "host/http_client.h"

namespace devhost {

struct HttpQuery {
  CZQStringW url;
  HttpMethod method = HttpMethod::Get;
  std::map<CZQStringW, CZQStringW> headers = {};
  std::string body = {};
  bool withCookieStore = true;
};

struct UrlParts {
  // Nothing unless the scheme is http or https.
  static std::optional<UrlParts> Parse(const CZQStringW& url);

  bool secure;
  CZQStringW host;
  WORD port;
  CZQStringW resource;  // The path and the query.
};

// Its errors are Windows or WinINet codes; 0 is success.
class HttpExchange {
 public:
  // Asks for the body from `offset` on, and waits for the head of the answer. Redirects are not
  // followed.
  DWORD Send(const HttpQuery& query, uint64_t offset);

  DWORD Status() const;
  // Nothing when the answer does not tell.
  std::optional<uint64_t> ContentLength() const;
  CZQStringW ContentRange() const;
  // By their names in lower case. Nothing when they cannot be read.
  std::optional<std::map<CZQStringW, CZQStringW>> Headers() const;
  // Where the answer redirects to, as a whole URL. Empty when it does not.
  CZQStringW RedirectFrom(const CZQStringW& url) const;

  // Fills `chunk`, or leaves it shorter at the end of the body.
  DWORD Read(std::string& chunk) const;

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  using Handle = std::unique_ptr<void, Closer>;

  DWORD Open(const HttpQuery& query);
  // Empty when the answer has no such header; nothing when it cannot be read.
  std::optional<CZQStringW> ReadHeader(DWORD which) const;
  CZQStringW Header(DWORD which) const;

  Handle m_session;
  Handle m_connection;
  Handle m_request;
};

}  // namespace devhost
