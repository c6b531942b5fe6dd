// A web server on 127.0.0.1 for the console program's tests, whose answers go wrong in the ways
// that real servers' do. It serves FILE under a path for each way, and CHANGED where the file
// changes between a download and its resumption; it prints its address, and runs until its
// standard input ends. With --lying-resumes it gives the answers to a resumption that the host's
// server cannot.
#include <winsock2.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "devhost/services/http/http_server.h"

using devhost::HttpRequest;
using devhost::HttpResponse;
using devhost::HttpServer;

namespace {

constexpr int kUnavailable = 503;

// The first request gets `first`, and every later one `then`. A held answer never goes on, so
// that the client can be stopped with a working file; later answers go on from there.
HttpServer::Handler FirstThen(HttpResponse first, HttpResponse then) {
  return [first, then, answered = std::make_shared<std::atomic<bool>>(false)](const HttpRequest&) {
    return answered->exchange(true) ? then : first;
  };
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  return bytes.str();
}

// What a path answers a request with a range, and one without, which gets the file as it is now.
struct LyingResume {
  std::string rangeHead;  // The status and the fields.
  std::string rangeBody;
  std::string wholeFields;
  std::string whole;
};

void SendAnswer(SOCKET peer, const std::string& head, const std::string& body, bool sized = true) {
  const std::string length = sized ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : "";
  const std::string bytes = "HTTP/1.1 " + head + "Connection: close\r\n" + length + "\r\n" + body;
  send(peer, bytes.data(), static_cast<int>(bytes.size()), 0);
}

// Each path's first answer gives the head of FILE and waits for the client to go, so that it can be
// stopped with a working file; later ones answer as the path says.
int ServeLyingResumes(const std::filesystem::path& file, const std::filesystem::path& changed) {
  const std::string served = ReadAll(file);
  const std::string other = ReadAll(changed);
  const size_t half = served.size() / 2;
  const size_t quarter = half / 2;
  const std::string longer = other + other.substr(0, quarter);
  const auto range = [](size_t from, size_t last, size_t size) {
    return "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(last) + "/" +
           std::to_string(size) + "\r\n";
  };
  const std::string tag = "ETag: \"v\"\r\n";
  const std::string newTag = "ETag: \"new\"\r\n";
  const std::string unsatisfiable =
      "416 -\r\nContent-Range: bytes */" + std::to_string(half) + "\r\n";
  const std::map<std::string, LyingResume> paths = {
      {"/another-total-ending-where-the-file-did",
       {"206 -\r\n" + tag + range(half, served.size() - 1, longer.size()),
        longer.substr(half, served.size() - half), tag, longer}},
      {"/another-total",
       {"206 -\r\n" + tag + range(half, longer.size() - 1, longer.size()), longer.substr(half), tag,
        longer}},
      {"/a-range-short-of-the-end",
       {"206 -\r\n" + tag + range(half, half + quarter - 1, served.size()),
        served.substr(half, quarter), tag, served}},
      {"/whole-at-another-size", {unsatisfiable + newTag, "", newTag, other.substr(0, half)}},
      {"/whole-at-another-size-untagged", {unsatisfiable, "", "", other.substr(0, half)}},
      {"/no-total-and-cut",
       {"206 -\r\n" + tag + range(half, served.size() - 1, served.size()),
        served.substr(half, quarter), tag, served}},
  };

  WSADATA winsock;
  WSAStartup(MAKEWORD(2, 2), &winsock);
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return 1;
  }
  std::thread([&, listener] {
    std::set<std::string> answered;
    for (SOCKET peer; (peer = accept(listener, nullptr, nullptr)) != INVALID_SOCKET;) {
      std::string head(64 * 1024, '\0');
      head.resize(std::max(recv(peer, head.data(), static_cast<int>(head.size()), 0), 0));
      std::istringstream line(head);
      std::string method, path;
      line >> method >> path;
      CharLowerBuffA(head.data(), static_cast<DWORD>(head.size()));
      const auto found = paths.find(path);
      if (found == paths.end()) {
        SendAnswer(peer, "404 -\r\n", "");
      } else if (answered.insert(path).second) {
        SendAnswer(peer,
                   "200 -\r\n" + tag + "Content-Length: " + std::to_string(served.size()) + "\r\n",
                   served.substr(0, half), false);
        while (recv(peer, head.data(), static_cast<int>(head.size()), 0) > 0) {
        }
      } else if (head.find("\r\nrange:") != std::string::npos) {
        const LyingResume& answer = found->second;
        SendAnswer(peer, answer.rangeHead, answer.rangeBody, path != "/no-total-and-cut");
      } else {
        SendAnswer(peer, "200 -\r\n" + found->second.wholeFields, found->second.whole);
      }
      shutdown(peer, SD_SEND);
      closesocket(peer);
    }
  }).detach();

  wprintf(L"http://127.0.0.1:%d\n", ntohs(address.sin_port));
  fflush(stdout);
  while (getchar() != EOF) {
  }
  closesocket(listener);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && argv[1] == std::wstring_view(L"--lying-resumes")) {
    return ServeLyingResumes(argv[2], argv[3]);
  }
  if (argc != 3) {
    fputs("usage: loopback_server [--lying-resumes] FILE CHANGED\n", stderr);
    return 2;
  }
  const std::filesystem::path file = argv[1];
  const std::filesystem::path changed = argv[2];
  const uint64_t half = file_size(file) / 2;
  const auto server = Make<HttpServer>();
  const std::pair<const char*, HttpResponse> answers[] = {
      {"/whole", {}},
      {"/unsized", {.withoutLength = true}},
      {"/chunked", {.chunked = true}},
      {"/cut", {.cutAt = half}},
      {"/cut-unsized", {.withoutLength = true, .cutAt = half}},
      {"/claims-more", {.claimedLength = half * 3}},
      {"/moved", {.status = 302, .location = L"/whole"}},
      {"/moved-to-cut", {.status = 301, .location = L"/cut"}},
      {"/held", {.holdAt = half}},
  };
  for (auto [path, response] : answers) {
    response.file = file;
    server->Serve(path, response);
  }
  const std::pair<const char*, HttpResponse> resumed[] = {
      {"/resumes", {}},
      {"/resumes-after-another", {}},
      {"/then-ignores-range", {.ignoresRange = true}},
      {"/then-wrong-offset", {.rangeFrom = half / 2}},
      {"/then-changes", {.file = changed, .etag = "\"changed\""}},
      {"/then-lies", {.file = changed, .etag = "\"changed\"", .ignoresIfRange = true}},
  };
  for (auto [path, then] : resumed) {
    if (then.file.empty()) then.file = file;
    server->Handle(path, FirstThen({.file = file, .holdAt = half}, then));
  }
  // Under the same tag, a resume is redirected to another file.
  server->Handle("/first-home", FirstThen({.file = file, .etag = "\"v\"", .holdAt = half},
                                          {.file = file, .etag = "\"v\""}));
  server->Serve("/second-home", {.file = changed, .etag = "\"v\""});
  server->Handle("/then-moves-elsewhere", FirstThen({.status = 302, .location = L"/first-home"},
                                                    {.status = 302, .location = L"/second-home"}));
  // The file changes, and its validators say only as much as each server's do: each serves a range
  // for an If-Range that equals what it sends now.
  constexpr const char* kDate = "Mon, 07 Dec 2026 10:00:00 GMT";
  const auto dated = [](const char* lastModified) {
    return HttpResponse{.withoutTag = true, .lastModified = lastModified, .date = kDate};
  };
  const std::tuple<const char*, HttpResponse, HttpResponse> validated[] = {
      // A date stands for the bytes only when it is at least a second before its answer.
      {"/dated-in-its-second-then-changes", dated(kDate), dated(kDate)},
      {"/dated-ahead-then-changes", dated("Tue, 08 Dec 2026 10:00:00 GMT"),
       dated("Tue, 08 Dec 2026 10:00:00 GMT")},
      {"/misdated-then-changes", dated("yesterday"), dated("yesterday")},
      {"/untagged-then-changes", {.withoutTag = true}, {.withoutTag = true}},
      // Serves a range of whatever it has under a tag that no request could carry back.
      {"/tag-with-cr-then-changes",
       {.etag = "\"v\rx\""},
       {.etag = "\"v\rx\"", .ignoresIfRange = true}},
      // A weak tag may stay when the bytes change.
      {"/weak-then-changes", {.etag = "W/\"v\""}, {.etag = "W/\"v\""}},
      {"/weak-dated-then-changes",
       {.etag = "W/\"v\"", .lastModified = "Mon, 07 Dec 2026 10:00:00 GMT"},
       {.etag = "W/\"v\"", .lastModified = "Tue, 08 Dec 2026 10:00:00 GMT"}},
  };
  for (auto [path, first, then] : validated) {
    first.file = file;
    first.holdAt = half;
    then.file = changed;
    server->Handle(path, FirstThen(first, then));
  }
  // Once it has served the head, only the rest: a fetch that starts over fails.
  server->Handle("/then-only-the-rest",
                 [answer = FirstThen({.file = file, .holdAt = half}, {.file = file})](
                     const HttpRequest& request) {
                   HttpResponse response = answer(request);
                   if (!response.holdAt && request.Header("range").empty())
                     response.status = kUnavailable;
                   return response;
                 });

  _putws(server->Url(""));
  fflush(stdout);
  while (getchar() != EOF) {
  }
  server->Stop();
  return 0;
}
