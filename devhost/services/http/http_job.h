// One request of a CHttpClient, run on a thread of its own.
#pragma once

#include <condition_variable>
#include <fstream>
#include <list>
#include <mutex>
#include <thread>

#include "devhost/host.h"
#include "devhost/services/http/http_exchange.h"
#include "devhost/services/http/resume_validators.h"

namespace devhost {

class HttpJob : public std::enable_shared_from_this<HttpJob> {
 public:
  enum Event { Connecting, Connected, Started, Progress, Redirected, Error, Complete };

  struct News {
    Event event;
    DWORD error = 0;
    uint64_t done = 0;
    uint64_t total = 0;
    CZQStringW url = {};
  };

  struct Target {
    std::filesystem::path file = {};  // Without one the body is kept in memory.
    // Goes on from the end of a file that is there, when the server still serves the version
    // whose head the file holds; else starts over.
    bool resumes = false;
  };

  // `listener` is called on the main loop, and not after Cancel.
  HttpJob(HttpQuery query, Target target, std::function<void(const News&)> listener);

  void Run();
  // WinINet cannot interrupt a blocking call, so the thread may linger; it then touches nothing.
  void Cancel();
  std::string Body() const;

 private:
  DWORD SendFollowingRedirects();
  DWORD Receive();
  DWORD StartOver();
  bool ContinuesTheFile() const;
  DWORD Copy(std::optional<uint64_t> total);
  void FindResumeOffset();
  CZQStringW AnswerHeader(LPCWSTR name) const;
  ResumeValidator ValidatorOfTheAnswer(uint64_t total) const;
  bool OpenTarget();
  bool Store(std::string_view bytes);
  bool CloseTarget();
  void KeepToRate(uint64_t bytes);
  void Tell(const News& news);

  HttpQuery m_query;
  const Target m_target;
  const std::function<void(const News&)> m_listener;
  const uint64_t m_rate = Host::Current().Options().rate;
  const CZQStringW m_url = m_query.url;  // As it was asked for, before any redirect.
  const std::optional<ResumeValidators> m_validators;
  HttpExchange m_exchange;
  uint64_t m_done = 0;
  std::optional<ResumeValidator> m_sentValidator;  // With the range that resumes the file.

  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_cancelled = false;
  std::ofstream m_file;
  std::string m_body;
  std::shared_ptr<void> m_backgroundWork;
};

// The jobs' threads, joined when the host goes.
class HttpThreads : public Service<> {
 public:
  ~HttpThreads() override;

  void Start(const std::shared_ptr<HttpJob>& job);

 private:
  struct Worker {
    std::weak_ptr<HttpJob> job;
    std::jthread thread;
  };

  std::list<Worker> m_workers;
};

// How many clients were destroyed inside a call to their own sink. This client survives it; a
// host's may not.
HOST_API int HttpClientsDestroyedInTheirOwnCalls();

}  // namespace devhost
