// The host's HTTP client.
#pragma once

#include <memory>

#include "host/strings.h"

class CHttpClient;

// Called on the UI thread, never from inside a call to the client. A request that was started ends
// with one OnComplete, or with OnError when there was no answer, unless it is cancelled first.
class CZQHttpDownloadSink {
 public:
  virtual ~CZQHttpDownloadSink() = default;

  virtual void OnConnecting(CHttpClient*, LPCWSTR /*url*/) {}
  virtual void OnConnected(CHttpClient*) {}
  // The body begins: `done` bytes are in the file already (0 when it is written from the start),
  // and `total` is what the file will hold, as OnProgress gives it. The plug-in reads both, to see
  // a resume that does not go on with the file.
  virtual void OnDownloadStart(CHttpClient*, DWORD /*done*/, DWORD /*total*/) {}
  // The counts are the low 32 bits of the real ones. A total of 0 is not known. Past 4 GiB only
  // the client can see a body cut short of its length, and it must end that with an error.
  virtual void OnProgress(CHttpClient*, DWORD /*done*/, DWORD /*total*/) {}
  // 0 or kHttpAlreadyComplete for success; else the server's status or a Windows error.
  virtual void OnComplete(CHttpClient*, DWORD /*error*/) {}
  virtual void OnRedirected(CHttpClient*, LPCWSTR /*url*/) {}
  virtual void OnError(CHttpClient*, DWORD /*error*/) {}
};

// A resumed download found its file whole.
inline constexpr DWORD kHttpAlreadyComplete = 1;

enum class HttpMethod : int { Get = 0, Post = 1 };

// One request at a time. For the UI thread; the destructor cancels.
class HOST_API CHttpClient {
 public:
  // One bit for each of the sink's calls, in their order, but none for OnComplete.
  static constexpr DWORD kAllEvents = 63;

  CHttpClient();
  ~CHttpClient();

  void SetUIInterface(CZQHttpDownloadSink* sink);
  void SetEventMask(DWORD mask);
  // Whether Download goes on from the end of a file that is there. Whether the server still serves
  // the version that the file holds the head of is the client's to check: it asks under a strong
  // entity tag, or with no tag under a date at least a second before the Date of the answer that
  // gave it, and goes on only with the rest of the total that the first answer gave, from the
  // address that gave it. Without such a validator or total, or with any other answer, it starts
  // over.
  void SetAutoResume(BOOL resume);
  // Whether the system's cookie store takes part in the requests.
  void SetWithCookie(BOOL withCookie);
  // A request header.
  void AddInfo(LPCWSTR name, LPCWSTR value);
  void ClearRequestHeader();

  // Both are FALSE, and no call of the sink follows, when the request is refused.
  BOOL Download(LPCWSTR url, const SYSTEMTIME* timeStamp, LPCWSTR path, int flags,
                const uint64_t* size);
  BOOL HttpRequestToBuffer(LPCWSTR url, HttpMethod method, const void* body, DWORD length);

  // The answer to HttpRequestToBuffer, once it is complete.
  std::string GetDownloadedBuffer() const;
  BOOL IsRunning() const;
  // When it returns, the file is closed and the sink hears no more of the request.
  void CancelDownload();

 private:
  class Impl;

  const std::unique_ptr<Impl> m_impl;
};
