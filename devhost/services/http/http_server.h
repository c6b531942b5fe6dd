// A web server on 127.0.0.1. The HTTP client finds every host named "*.example" here.
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "devhost/host.h"
#include "host/strings.h"

namespace devhost {

struct HttpRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // By their names in lower case.
  std::string body;

  // Empty when there is none.
  std::string Header(const std::string& name) const {
    return headers.contains(name) ? headers.at(name) : std::string();
  }
};

struct HttpResponse {
  int status = 200;
  std::string body = {};
  std::filesystem::path file = {};  // In place of the body. One that is missing gives a 404.
  CZQStringW location = {};         // For a redirect.
  std::string cookie = {};          // A request with another Cookie header gets a 403.

  // The entity tag, which also decides an If-Range request. Empty: one made from the body.
  std::string etag = {};
  bool withoutTag = false;               // Sends none, and then no tag holds an If-Range.
  std::string lastModified = {};         // Sent when given; an If-Range of this date holds too.
  std::optional<std::string> date = {};  // Empty: none. Unset: the time of the answer.
  std::string fields = {};               // More header lines, each ending in "\r\n".

  // Faults. The positions count from the start of the whole body.
  bool ignoresRange = false;
  bool ignoresIfRange = false;                 // Serves the range of whatever version it has.
  bool chunked = false;                        // Cut, the body lacks its closing chunk.
  bool withoutLength = false;                  // The end of the connection ends the body.
  std::optional<uint64_t> claimedLength = {};  // Told in place of the real length.
  std::optional<uint64_t> rangeFrom = {};      // Where every range answer starts.
  // Told in place of the real one, also in an answer without a range. Empty: none.
  std::optional<std::string> contentRange = {};
  std::optional<uint64_t> cutAt = {};   // Closes the connection there.
  std::optional<uint64_t> holdAt = {};  // Waits there until ReleaseHeld.
};

// It starts listening when a URL is first asked for.
class HOST_API HttpServer : public Service<> {
 public:
  // Runs on one of the server's threads.
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  ~HttpServer() override { Stop(); }

  CZQStringW Url(std::string_view path = "/");
  // Both replace what the path had and return its URL. A path that ends in '/' also stands for all
  // below it.
  CZQStringW Handle(const std::string& path, Handler handler);
  CZQStringW Serve(const std::string& path, HttpResponse response);
  // Like Handle, without starting the server.
  void Route(const std::string& path, Handler handler);

  // Lets every held body go on, and holds none from now on.
  void ReleaseHeld();
  std::vector<HttpRequest> Requests() const;

  void Stop() override;

 private:
  class Connection;

  void Listen();
  void AcceptAll();
  HttpResponse Answer(const HttpRequest& request);
  // False when the server stops instead.
  bool AwaitRelease();

  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  std::map<std::string, Handler> m_handlers;
  std::vector<HttpRequest> m_requests;
  std::list<std::shared_ptr<Connection>> m_connections;
  bool m_released = false;
  bool m_stopped = false;
  UINT_PTR m_listener = 0;
  WORD m_port = 0;
  std::thread m_acceptor;
};

}  // namespace devhost
