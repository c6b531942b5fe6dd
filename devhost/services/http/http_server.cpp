/*
 * Accepts connections on the loopback interface and answers one request on each before closing it.
 * The acceptor thread makes a Connection for each peer, whose own thread reads the request, gets a
 * response from Answer and sends it with the faults that the response asks for. Handlers, recorded
 * requests and the released and stopped flags are shared under m_lock, which a connection does not
 * hold while a handler runs or bytes go out. Url starts the listening; Stop ends the acceptor
 * before it destroys the connections.
 */
#include "devhost/services/http/http_server.h"

#include <winsock2.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace devhost {
namespace {

constexpr size_t kChunkSize = 256 * 1024;
constexpr size_t kLongestHead = 64 * 1024;
constexpr uint64_t kNoLength = UINT64_MAX;
constexpr std::string_view kEndOfHead = "\r\n\r\n";

enum Status { kOk = 200, kPartial = 206, kForbidden = 403, kNotFound = 404, kBadRange = 416 };

sockaddr_in Loopback(WORD port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

HttpRequest ParseHead(const std::string& head) {
  HttpRequest request;
  std::istringstream lines(head);
  std::string target;
  std::string line;
  std::getline(lines >> request.method >> target, line);
  request.path = target.substr(0, target.find('?'));
  // Each turn reads a name up to ':' and a value up to '\r', then drops the '\n'. The blank line
  // that ends the head has no ':', so the second read finds nothing and the loop ends. A repeated
  // name keeps its last value.
  for (std::string name; std::getline(lines, name, ':') && std::getline(lines, line, '\r');) {
    CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
    request.headers[name] = line.erase(0, line.find_first_not_of(' '));
    lines.ignore();
  }
  return request;
}

// Only the open form, "bytes=N-", is understood.
std::optional<uint64_t> RangeStart(const HttpRequest& request) {
  constexpr std::string_view kUnit = "bytes=";
  const std::string range = request.Header("range");
  // The suffix check turns down "bytes=0-99", which then gets the whole body. In "bytes=400-" the
  // number stops at the '-', giving 400.
  if (!range.starts_with(kUnit) || !range.ends_with('-')) return std::nullopt;
  return strtoull(range.c_str() + kUnit.size(), nullptr, 10);
}

std::string Hex(uint64_t number) {
  char text[17];
  snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(number));
  return text;
}

// A range is served only for the version that the client has part of.
bool IfRangeHolds(const HttpRequest& request, const std::string& tag, const std::string& date) {
  const std::string condition = request.Header("if-range");
  return condition.empty() || (!tag.empty() && condition == tag) ||
         (!date.empty() && condition == date);
}

std::string TagOf(const HttpResponse& response, uint64_t size) {
  std::error_code unknown;
  const auto written = response.file.empty() ? std::filesystem::file_time_type()
                                             : last_write_time(response.file, unknown);
  const size_t content = response.file.empty() ? std::hash<std::string>()(response.body)
                                               : written.time_since_epoch().count();
  return '"' + Hex(size) + '-' + Hex(content) + '"';
}

// As an origin server dates its answers.
std::string Now() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[now.wDayOfWeek],
           now.wDay, kMonths[now.wMonth - 1], now.wYear, now.wHour, now.wMinute, now.wSecond);
  return text;
}

std::unique_ptr<std::istream> OpenBody(const HttpResponse& response) {
  if (response.file.empty()) return std::make_unique<std::istringstream>(response.body);
  return std::make_unique<std::ifstream>(response.file, std::ios::binary);
}

}  // namespace

// One request and its answer, on a thread of its own.
class HttpServer::Connection {
 public:
  Connection(HttpServer& server, SOCKET socket)
      : m_server(server), m_socket(socket), m_thread(&Connection::Run, this) {}
  ~Connection() {
    shutdown(m_socket, SD_BOTH);
    // That refuses new calls, but a send still waits for a peer that has stopped reading.
    while (!m_ended) {
      // Cancelling reaches only a call that is already pending, and the thread may enter another
      // just after, so this repeats until Run has ended.
      CancelIoEx(reinterpret_cast<HANDLE>(m_socket), nullptr);
      Sleep(1);
    }
    m_thread.join();
    // After the join, since Windows may give a closed socket's number to a new one while the
    // thread still uses it.
    closesocket(m_socket);
  }

  bool Ended() const { return m_ended; }

 private:
  void Run() {
    if (const auto request = Receive()) Respond(*request, m_server.Answer(*request));
    // Tells the peer that no more is coming, which is what ends a body sent without a length.
    shutdown(m_socket, SD_SEND);
    m_ended = true;
  }

  bool ReceiveMore(std::string& bytes) const {
    char buffer[4096];
    const int count = recv(m_socket, buffer, sizeof buffer, 0);
    if (count > 0) bytes.append(buffer, count);
    return count > 0;
  }

  std::optional<HttpRequest> Receive() const {
    std::string bytes;
    while (bytes.find(kEndOfHead) == std::string::npos) {
      if (bytes.size() > kLongestHead || !ReceiveMore(bytes)) return std::nullopt;
    }
    const size_t headSize = bytes.find(kEndOfHead) + kEndOfHead.size();
    HttpRequest request = ParseHead(bytes.substr(0, headSize));
    // The last read may have brought the start of the body along with the head. Without a
    // Content-Length the number parses as 0 and nothing more is read.
    request.body = bytes.substr(headSize);
    while (request.body.size() < strtoull(request.Header("content-length").c_str(), nullptr, 10)) {
      if (!ReceiveMore(request.body)) return std::nullopt;
    }
    return request;
  }

  bool Send(std::string_view bytes) const {
    return std::cmp_equal(send(m_socket, bytes.data(), static_cast<int>(bytes.size()), 0),
                          bytes.size());
  }

  // Without a length, the end of the connection or of the chunks ends the body.
  bool SendHead(int status, uint64_t length, const std::string& fields = {}) const {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " -\r\nConnection: close\r\n";
    if (length != kNoLength) head += "Content-Length: " + std::to_string(length) + "\r\n";
    return Send(head + fields + "\r\n");
  }

  void Respond(const HttpRequest& request, const HttpResponse& response) const {
    const auto body = OpenBody(response);
    const uint64_t size = body->seekg(0, std::ios::end).tellg();
    const std::string tag = response.withoutTag     ? std::string()
                            : response.etag.empty() ? TagOf(response, size)
                                                    : response.etag;
    std::optional<uint64_t> start;
    // When the If-Range names another version, start stays unset and the whole body goes out with
    // a 200.
    if (response.status == kOk && !response.ignoresRange &&
        (response.ignoresIfRange || IfRangeHolds(request, tag, response.lastModified))) {
      start = RangeStart(request);
    }

    // The order matters: a wrong cookie hides even a redirect, and a body that cannot be opened is
    // caught before its size, then meaningless, is compared with the range.
    if (!response.cookie.empty() && response.cookie != request.Header("cookie")) {
      SendHead(kForbidden, 0);
    } else if (!response.location.IsEmpty()) {
      SendHead(response.status, 0,
               "Location: " + Util::Convert::Utf8FromWS(response.location) + "\r\n");
    } else if (!*body) {
      SendHead(kNotFound, 0);
    } else if (start && *start >= size) {
      SendHead(kBadRange, 0, "Content-Range: bytes */" + std::to_string(size) + "\r\n");
    } else {
      // For 1000 bytes and "bytes=400-", from is 400, the header says 400-999/1000 and the length
      // is 600. The min keeps rangeFrom within the size, as the clamps in SendBody need.
      const uint64_t from = start ? std::min(response.rangeFrom.value_or(*start), size) : 0;
      std::string fields = response.fields;
      if (!tag.empty()) fields += "ETag: " + tag + "\r\n";
      if (!response.lastModified.empty()) {
        fields += "Last-Modified: " + response.lastModified + "\r\n";
      }
      const std::string date = response.date.value_or(Now());
      if (!date.empty()) fields += "Date: " + date + "\r\n";
      if (response.contentRange) {
        if (!response.contentRange->empty()) {
          fields += "Content-Range: " + *response.contentRange + "\r\n";
        }
      } else if (start) {
        fields += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(size - 1) +
                  "/" + std::to_string(size) + "\r\n";
      }
      if (response.chunked) fields += "Transfer-Encoding: chunked\r\n";
      const bool sized = !response.chunked && !response.withoutLength;
      const uint64_t length = sized ? response.claimedLength.value_or(size - from) : kNoLength;
      if (SendHead(start ? kPartial : response.status, length, fields)) {
        SendBody(response, *body, from, size);
      }
    }
  }

  void SendBody(const HttpResponse& response, std::istream& body, uint64_t start,
                uint64_t size) const {
    // With 1000 bytes, start 400, cutAt 700 and holdAt 500, this sends 100 bytes, waits, and sends
    // 200 more. Without holdAt, hold equals end and there is no wait.
    const uint64_t end = std::clamp(response.cutAt.value_or(size), start, size);
    const uint64_t hold = std::clamp(response.holdAt.value_or(end), start, end);
    body.seekg(static_cast<std::streamoff>(start));
    const bool sent =
        SendFrom(response, body, hold - start) &&
        (hold == end || (m_server.AwaitRelease() && SendFrom(response, body, end - hold)));
    // A body that was cut or failed gets no closing chunk, so the client can tell that it is
    // incomplete.
    if (response.chunked && sent && end == size) Send("0\r\n\r\n");
  }

  bool SendFrom(const HttpResponse& response, std::istream& body, uint64_t count) const {
    for (std::string chunk; count > 0; count -= chunk.size()) {
      chunk.resize(static_cast<size_t>(std::min<uint64_t>(count, kChunkSize)));
      if (!body.read(chunk.data(), std::ssize(chunk))) return false;
      if (!Send(response.chunked ? Hex(chunk.size()) + "\r\n" + chunk + "\r\n" : chunk))
        return false;
    }
    return true;
  }

  HttpServer& m_server;
  const SOCKET m_socket;
  std::atomic<bool> m_ended = false;
  // Declared last, because the thread starts in the constructor and Run uses the members above at
  // once.
  std::thread m_thread;
};

CZQStringW HttpServer::Url(std::string_view path) {
  const std::scoped_lock lock(m_lock);
  if (m_port == 0 && !m_stopped) Listen();
  return CZQStringW::Format(L"http://127.0.0.1:%d", m_port) + Util::Convert::Utf8ToWS(path);
}

void HttpServer::Route(const std::string& path, Handler handler) {
  const std::scoped_lock lock(m_lock);
  m_handlers[path] = std::move(handler);
}

CZQStringW HttpServer::Handle(const std::string& path, Handler handler) {
  // Routed before Url can open the port, so that the first request already finds its handler.
  Route(path, std::move(handler));
  return Url(path);
}

CZQStringW HttpServer::Serve(const std::string& path, HttpResponse response) {
  return Handle(path, [response = std::move(response)](const HttpRequest&) { return response; });
}

void HttpServer::ReleaseHeld() {
  const std::scoped_lock lock(m_lock);
  m_released = true;
  m_changed.notify_all();
}

std::vector<HttpRequest> HttpServer::Requests() const {
  const std::scoped_lock lock(m_lock);
  return m_requests;
}

void HttpServer::Stop() {
  {
    // The lock covers only the flag and the wake-up: connection threads need it to leave
    // AwaitRelease and Answer, and the steps below wait for those threads.
    const std::scoped_lock lock(m_lock);
    m_stopped = true;
    m_changed.notify_all();
  }
  if (!m_acceptor.joinable()) return;
  // Closing the listener makes accept fail, which ends the acceptor. Only then can the list be
  // cleared, because AcceptAll changes it without a lock. Clearing it waits for the connection
  // threads, so Winsock goes last.
  closesocket(m_listener);
  m_acceptor.join();
  m_connections.clear();
  WSACleanup();
}

void HttpServer::Listen() {
  WSADATA winsock;
  WSAStartup(MAKEWORD(2, 2), &winsock);
  m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Port 0 lets the system pick a free one, and getsockname reads back which. Url calls this with
  // m_lock held.
  sockaddr_in address = Loopback(0);
  int size = sizeof address;
  if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      listen(m_listener, SOMAXCONN) == 0 &&
      getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread(&HttpServer::AcceptAll, this);
  }
}

// Ends when the listening socket is closed.
void HttpServer::AcceptAll() {
  for (SOCKET peer; (peer = accept(m_listener, nullptr, nullptr)) != INVALID_SOCKET;) {
    // Drops the finished connections at each new arrival, so that the list does not grow with
    // every request served.
    m_connections.remove_if([](const auto& connection) { return connection->Ended(); });
    m_connections.push_back(std::make_shared<Connection>(*this, peer));
  }
}

HttpResponse HttpServer::Answer(const HttpRequest& request) {
  Handler handler;
  {
    // The handler is copied out and runs without the lock, so it can call Route or Requests
    // itself.
    const std::scoped_lock lock(m_lock);
    m_requests.push_back(request);
    for (const auto& [path, candidate] : m_handlers) {  // The longest match comes last.
      // Every match is a prefix of the same path, so the map's order puts the shorter first: for
      // "/a/b", "/a/" matches and "/a/b" then replaces it.
      if (path.ends_with('/') ? request.path.starts_with(path) : request.path == path) {
        handler = candidate;
      }
    }
  }
  return handler ? handler(request) : HttpResponse{.status = kNotFound};
}

bool HttpServer::AwaitRelease() {
  std::unique_lock lock(m_lock);
  // The wait gives up m_lock, so that ReleaseHeld and Stop can set their flags.
  m_changed.wait(lock, [this] { return m_released || m_stopped; });
  return !m_stopped;
}

}  // namespace devhost
