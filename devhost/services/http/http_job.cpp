#include "devhost/services/http/http_job.h"

#include <wininet.h>

#include <algorithm>

#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "devhost/services/http/http_date.h"

namespace devhost {
namespace {

constexpr int kMostRedirects = 10;
constexpr DWORD kStatusBadRange = 416;
constexpr uint64_t kFirstChunk = 4 * 1024;
constexpr uint64_t kLargestChunk = 256 * 1024;

bool IsSameServer(const CZQStringW& a, const CZQStringW& b) {
  const auto first = UrlParts::Parse(a);
  const auto second = UrlParts::Parse(b);
  return first && second && first->host == second->host && first->port == second->port;
}

// What the Content-Range of an answer covers, its last byte included, of the whole file's total.
struct ByteRange {
  uint64_t first = 0;
  uint64_t last = 0;
  uint64_t total = 0;
};

std::optional<uint64_t> TakeNumber(std::wstring_view& text) {
  uint64_t number = 0;
  size_t digits = 0;
  for (; digits < text.size() && iswdigit(text[digits]); ++digits) {
    if (number > (UINT64_MAX - 9) / 10) return std::nullopt;
    number = number * 10 + (text[digits] - L'0');
  }
  text.remove_prefix(digits);
  return digits > 0 ? std::optional(number) : std::nullopt;
}

bool TakeText(std::wstring_view& text, std::wstring_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// "bytes FIRST-LAST/TOTAL"; nothing for any other form, an unknown total among them.
std::optional<ByteRange> ParseContentRange(const CZQStringW& header) {
  std::wstring_view text = header.View();
  ByteRange range;
  const auto take = [&](std::wstring_view before, uint64_t& number) {
    const auto taken = TakeText(text, before) ? TakeNumber(text) : std::nullopt;
    number = taken.value_or(0);
    return taken.has_value();
  };
  if (!take(L"bytes ", range.first) || !take(L"-", range.last) || !take(L"/", range.total) ||
      !text.empty() || range.last < range.first) {
    return std::nullopt;
  }
  return range;
}

// A read waits for all that it asks for, so the chunks begin small and grow with what has come.
size_t ChunkSize(uint64_t received, uint64_t rate) {
  const uint64_t size = std::clamp(received, kFirstChunk, kLargestChunk);
  return static_cast<size_t>(rate == 0 ? size : std::min(size, rate / 10 + 1));
}

}  // namespace

HttpJob::HttpJob(HttpQuery query, Target target, std::function<void(const News&)> listener)
    : m_query(std::move(query)),
      m_target(std::move(target)),
      m_listener(std::move(listener)),
      m_validators(m_target.resumes ? std::optional<ResumeValidators>(std::in_place)
                                    : std::nullopt),
      m_backgroundWork(The<Loop>().BeginBackgroundWork()) {}

void HttpJob::Run() {
  Tell({.event = Connecting, .url = m_query.url});
  FindResumeOffset();
  if (const DWORD error = SendFollowingRedirects()) {
    Tell({Error, error});
  } else {
    Tell({Connected});
    const DWORD outcome = Receive();
    Tell({Complete, CloseTarget() ? outcome : ERROR_WRITE_FAULT});
  }
  const std::scoped_lock lock(m_lock);
  m_backgroundWork.reset();
}

void HttpJob::Cancel() {
  const std::scoped_lock lock(m_lock);
  m_cancelled = true;
  m_file.close();
  m_backgroundWork.reset();
  m_changed.notify_all();
}

std::string HttpJob::Body() const {
  const std::scoped_lock lock(m_lock);
  return m_body;
}

// Only a file whose version the client knows goes on: without a validator nothing could show that
// the server still serves the version that the file holds the head of.
void HttpJob::FindResumeOffset() {
  std::error_code missing;
  const uint64_t size = m_validators ? file_size(m_target.file, missing) : 0;
  m_sentValidator = !missing && size > 0 ? m_validators->Find(m_target.file) : std::nullopt;
  if (m_sentValidator && (m_sentValidator->url != m_url || size > m_sentValidator->total)) {
    m_sentValidator.reset();
  }
  m_done = m_sentValidator ? size : 0;
  if (m_sentValidator) m_query.headers[L"If-Range"] = m_sentValidator->Condition();
}

// Empty when the answer has no such header or its headers cannot be read.
CZQStringW HttpJob::AnswerHeader(LPCWSTR name) const {
  const auto headers = m_exchange.Headers();
  if (!headers) return {};
  const auto found = headers->find(name);
  return found == headers->end() ? CZQStringW() : found->second;
}

// What this answer lets a later request go on from, with the total that it gives. A date counts
// only when it is strong.
ResumeValidator HttpJob::ValidatorOfTheAnswer(uint64_t total) const {
  const CZQStringW lastModified = AnswerHeader(L"last-modified");
  return {m_url, m_query.url, total, AnswerHeader(L"etag"),
          IsStrongDate(lastModified, AnswerHeader(L"date")) ? lastModified : CZQStringW()};
}

// A range goes on with the file only when it is the rest of it: from where the file ends to the
// end of the total that the first answer gave, of the version that the request asked for.
bool HttpJob::ContinuesTheFile() const {
  const auto range = ParseContentRange(m_exchange.ContentRange());
  if (!range || range->first != m_done || range->last + 1 != range->total) return false;
  const auto length = m_exchange.ContentLength();
  if (length && *length != range->last - range->first + 1) return false;
  if (!m_sentValidator) return m_done == 0;
  const CZQStringW answered =
      AnswerHeader(m_sentValidator->etag.IsEmpty() ? L"last-modified" : L"etag");
  return range->total == m_sentValidator->total && answered == m_sentValidator->Condition();
}

DWORD HttpJob::StartOver() {
  m_done = 0;
  m_sentValidator.reset();
  m_query.headers.erase(L"If-Range");
  const DWORD error = SendFollowingRedirects();
  return error ? error : Receive();
}

DWORD HttpJob::SendFollowingRedirects() {
  for (int hop = 0; hop <= kMostRedirects; ++hop) {
    if (Fails("http.connect")) return ERROR_INTERNET_CANNOT_CONNECT;
    if (const DWORD error = m_exchange.Send(m_query, m_done)) return error;
    const CZQStringW next = m_exchange.RedirectFrom(m_query.url);
    if (next.IsEmpty()) return ERROR_SUCCESS;
    if (!IsSameServer(m_query.url, next)) m_query.headers.erase(L"Cookie");
    m_query.url = next;
    Tell({.event = Redirected, .url = next});
  }
  return ERROR_HTTP_REDIRECT_FAILED;
}

DWORD HttpJob::Receive() {
  const DWORD status = m_exchange.Status();
  // Another address may serve another file under the same validator.
  if (m_sentValidator && m_query.url != m_sentValidator->answeredFrom) return StartOver();
  if (status == kStatusBadRange && m_sentValidator) {
    const uint64_t total = m_sentValidator->total;
    if (m_done == total &&
        m_exchange.ContentRange() == CZQStringW::Format(L"bytes */%I64u", total)) {
      m_validators->Forget(m_target.file);
      return kHttpAlreadyComplete;
    }
    return StartOver();  // The file is another size than the one that the first answer gave.
  }
  std::optional<uint64_t> total;
  if (status == HTTP_STATUS_OK) {
    m_done = 0;
    total = m_exchange.ContentLength();
  } else if (status != HTTP_STATUS_PARTIAL_CONTENT) {
    return status >= HTTP_STATUS_FIRST ? status : ERROR_HTTP_INVALID_SERVER_RESPONSE;
  } else if (!ContinuesTheFile()) {
    return m_done > 0 ? StartOver() : ERROR_HTTP_INVALID_SERVER_RESPONSE;
  } else {
    total = ParseContentRange(m_exchange.ContentRange())->total;
  }
  if (!OpenTarget()) return ERROR_OPEN_FAILED;
  if (m_validators) {
    m_validators->Keep(m_target.file,
                       total ? std::optional(ValidatorOfTheAnswer(*total)) : std::nullopt);
  }
  return Copy(total);
}

DWORD HttpJob::Copy(std::optional<uint64_t> total) {
  const uint64_t start = m_done;
  Tell({.event = Started, .done = m_done, .total = total.value_or(0)});
  for (std::string chunk;;) {
    chunk.resize(ChunkSize(m_done - start, m_rate));
    if (const DWORD error = m_exchange.Read(chunk)) return error;
    if (chunk.empty()) break;
    KeepToRate(chunk.size());
    if (!Store(chunk)) return ERROR_WRITE_FAULT;
    m_done += chunk.size();
    Tell({.event = Progress, .done = m_done, .total = total.value_or(0)});
  }
  if (m_done == total.value_or(m_done)) {
    if (m_validators) m_validators->Forget(m_target.file);  // Nothing is left to resume.
    return ERROR_SUCCESS;
  }
  // As WinINet under Wine does, a client may end a body cut short of its length like a whole one.
  return Fails("http.lengthCheck") ? ERROR_SUCCESS : ERROR_INTERNET_CONNECTION_ABORTED;
}

bool HttpJob::OpenTarget() {
  const std::scoped_lock lock(m_lock);
  if (m_cancelled || m_target.file.empty()) return !m_cancelled;
  m_file.open(m_target.file, std::ios::binary | (m_done > 0 ? std::ios::app : std::ios::trunc));
  return m_file.is_open();
}

bool HttpJob::Store(std::string_view bytes) {
  const std::scoped_lock lock(m_lock);
  if (m_cancelled) return false;
  if (m_target.file.empty()) {
    m_body += bytes;
    return true;
  }
  return !Fails("http.write") && m_file << bytes << std::flush;
}

bool HttpJob::CloseTarget() {
  const std::scoped_lock lock(m_lock);
  return !m_file.is_open() || m_file.rdbuf()->close();
}

void HttpJob::KeepToRate(uint64_t bytes) {
  if (m_rate == 0) return;
  std::unique_lock lock(m_lock);
  m_changed.wait_for(lock, std::chrono::milliseconds(bytes * 1000 / m_rate),
                     [this] { return m_cancelled; });
}

void HttpJob::Tell(const News& news) {
  const std::scoped_lock lock(m_lock);
  if (m_cancelled) return;
  // Only the main loop cancels, so it may read the flag without the lock.
  The<Loop>().Post([job = shared_from_this(), news] {
    if (!job->m_cancelled) job->m_listener(news);
  });
}

HttpThreads::~HttpThreads() {
  for (const Worker& worker : m_workers) {
    if (const auto job = worker.job.lock()) job->Cancel();
  }
}

void HttpThreads::Start(const std::shared_ptr<HttpJob>& job) {
  m_workers.remove_if([](const Worker& worker) { return worker.job.expired(); });
  m_workers.push_back({job, std::jthread([job] { job->Run(); })});
}

}  // namespace devhost
