// A web server on 127.0.0.1 for the console program's tests, whose answers go wrong in the ways
// that real servers' do. It serves FILE under a path for each way, and CHANGED where the file
// changes between a download and its resumption; it prints its address, and runs until its
// standard input ends.
#include <cstdio>
#include <tuple>

#include "devhost/services/http/http_server.h"

using devhost::HttpRequest;
using devhost::HttpResponse;
using devhost::HttpServer;

namespace {

constexpr int kUnavailable = 503;

// The first answer stops halfway and never goes on, so that the client can be stopped with a
// working file; later answers go on from there with `then`.
HttpServer::Handler HeldAtFirst(HttpResponse held, HttpResponse then) {
  return [held, then, first = std::make_shared<std::atomic<bool>>(true)](const HttpRequest&) {
    return first->exchange(false) ? held : then;
  };
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fputs("usage: loopback_server FILE CHANGED\n", stderr);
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
      {"/then-ignores-range", {.ignoresRange = true}},
      {"/then-wrong-offset", {.rangeFrom = half / 2}},
      {"/then-changes", {.file = changed, .etag = "\"changed\""}},
      {"/then-lies", {.file = changed, .etag = "\"changed\"", .ignoresIfRange = true}},
  };
  for (auto [path, then] : resumed) {
    if (then.file.empty()) then.file = file;
    server->Handle(path, HeldAtFirst({.file = file, .holdAt = half}, then));
  }
  // The file changes, and its validators say only as much as each server's do: each serves a range
  // for an If-Range that equals what it sends now.
  const std::tuple<const char*, HttpResponse, HttpResponse> validated[] = {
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
    server->Handle(path, HeldAtFirst(first, then));
  }
  // Once it has served the head, only the rest: a fetch that starts over fails.
  server->Handle("/then-only-the-rest",
                 [answer = HeldAtFirst({.file = file, .holdAt = half}, {.file = file})](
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
