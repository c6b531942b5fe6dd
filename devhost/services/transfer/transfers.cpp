/*
 * Does the work behind the hash, upload and download services. A service's start method turns away
 * bad arguments, wraps path and sink in a job and hands it to Jobs::Begin, which drives Open, Move
 * and Finish and reports through the Tell methods. Uploads and downloads copy to and from the
 * FileStore on disk; they append to what an earlier run left behind and start at that position.
 * Fails is asked by name at many steps, so that a chosen step can be made to fail.
 */
#include "devhost/services/transfer/transfers.h"

#include <wininet.h>

#include <algorithm>
#include <fstream>

#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/account.h"
#include "devhost/services/transfer/file_store.h"

namespace devhost {
namespace {

namespace fs = std::filesystem;

// The file servers' own results.
constexpr int kKeyRefused = 30103;
constexpr int kHashMismatch = 15003;

// 0 for a file that is not there.
uint64_t SizeOf(const fs::path& path) {
  tagZQFileStatus status = {};
  FS::GetStatus(path.c_str(), status);
  return status.size;
}

bool OpenAt(std::ifstream& file, const fs::path& path, uint64_t position) {
  file.open(path, std::ios::binary);
  // Seeking past the end of a file succeeds, so a true result does not prove that the position
  // lies within the file.
  return file && file.seekg(static_cast<std::streamoff>(position));
}

bool OpenToAppend(std::ofstream& file, const fs::path& path) {
  // Append mode creates a missing file and keeps the bytes of an existing one, which resuming
  // depends on.
  file.open(path, std::ios::binary | std::ios::app);
  return file.good();
}

bool Read(std::ifstream& file, std::span<char> buffer) {
  // A short read sets the fail bit, so a file that has shrunk since Open counts as unreadable.
  // Reading exactly up to the last byte is still good.
  return file.read(buffer.data(), std::ssize(buffer)).good();
}

bool Write(std::ofstream& file, std::span<char> buffer) {
  // Flushed at each chunk, so that a full disk shows up here and the file's size keeps step with
  // the job's position. A later download takes that size as its starting point.
  return file.write(buffer.data(), std::ssize(buffer)).flush().good();
}

bool CanConnect(const Bag& request) {
  const auto answers = [](const Bag& host) {
    const CZQStringW name = host.GetString("bufHost");
    return (name == kFileServerName || name == kFileServerIp) && host.GetDWord("dwPort") != 0;
  };
  // No connection is made. The account must be online, and at least one host in the request must
  // carry the file server's name or address and a port other than 0.
  return The<Account>().IsConnected() &&
         std::ranges::any_of(request.GetArray("HostInfoArray").Bags(), answers);
}

Bag With(LPCSTR key, int value) { return Bag::Create().Set(key, value); }

// The outcome's members go over the usual ones.
Bag Merged(const Bag& usual, const Outcome& outcome) {
  // An outcome made from a code alone has no bag and leaves the usual members as they are.
  if (outcome.info) outcome.info.Get()->CopyTo(usual);
  return usual;
}

class HashJob final : public Job {
 public:
  HashJob(fs::path path, IZQHashCalcSink* sink, LPARAM context)
      : m_path(std::move(path)), m_sink(sink), m_context(context) {}

  std::optional<Outcome> Open() override {
    if (Fails("hash.open") || !OpenAt(m_file, m_path, 0)) return HashResult::CannotOpen;
    // The position stays 0, so hashing covers the whole file. An empty file goes straight to
    // Finish and gets the hashes of no data.
    size = SizeOf(m_path);
    return std::nullopt;
  }
  std::optional<Outcome> Move(std::span<char> buffer) override {
    if (Fails("hash.read") || !Read(m_file, buffer)) return HashResult::CannotRead;
    m_hasher.Add({buffer.data(), buffer.size()});
    return std::nullopt;
  }
  Outcome Finish() override {
    const FileHashes hashes = m_hasher.Finish();
    return {HashResult::Ok, Bag::Create()
                                .SetBytes("bufMd5", hashes.md5)
                                .SetBytes("bufSha1", hashes.sha1)
                                .SetBytes("bufSha3", hashes.head)};
  }
  void Close() override { m_file.close(); }

  void TellProgress() override { m_sink->OnProgress(id, size, position, m_context); }
  void TellEnd(const Outcome& outcome) override {
    m_sink->OnComplete(id, HashResult{outcome.result}, outcome.info, m_context);
  }

 private:
  const fs::path m_path;
  // Holds a reference, so the sink lives as long as the job does.
  const CComPtr<IZQHashCalcSink> m_sink;
  const LPARAM m_context;
  std::ifstream m_file;
  FileHasher m_hasher;
};

// A job that copies between a local file and one of the store's.
template <class Sink>
class TransferJob : public Job {
 public:
  // The request is cloned, so the job does not see what the caller does to its bag after the
  // start.
  TransferJob(fs::path path, const Bag& request, Sink* sink)
      : m_path(std::move(path)), m_request(request.Clone()), m_sink(sink) {}

  void Close() override {
    m_from.close();
    m_to.close();
  }
  void TellTryFailed(const Outcome& outcome) override {
    // Counted before Information is called, so a download's "dwRetriedCount" is already 1 at the
    // first failed try.
    ++m_retries;
    m_sink->OnOneTryFailed(id, TransferResult{outcome.result}, Merged(Information(), outcome));
  }
  void TellEnd(const Outcome& outcome) override {
    m_sink->OnComplete(id, TransferResult{outcome.result}, Merged(Information(), outcome));
  }

 protected:
  virtual Bag Information() const = 0;

  const fs::path m_path;
  const Bag m_request;
  const CComPtr<Sink> m_sink;
  std::ifstream m_from;
  std::ofstream m_to;
  DWORD m_retries = 0;
};

class UploadJob final : public TransferJob<IZQVrxUploaderSink> {
 public:
  using TransferJob::TransferJob;

  std::optional<Outcome> Open() override {
    if (Fails("upload.connect") || !CanConnect(m_request)) {
      return Outcome(TransferResult::CannotConnect,
                     With("nConnectErrCode", ERROR_INTERNET_CANNOT_CONNECT));
    }
    m_arrival = The<FileStore>().AdmitUpload(m_request);
    if (!m_arrival) return Refusal(kKeyRefused);
    // If the store has the content already, the position starts at the end and no byte is sent.
    // With a size of 1000 and 300 received, the job starts at 1000 in that case and otherwise at
    // 300, with 700 to go.
    m_flash = The<FileStore>().Holds(m_arrival->sha1);
    size = m_arrival->size;
    position = m_flash ? size : m_arrival->received;
    if (!OpenAt(m_from, m_path, position)) return TransferResult::CannotRead;
    if (!OpenToAppend(m_to, m_arrival->partial)) return TransferResult::Interrupted;
    return std::nullopt;
  }
  std::optional<Outcome> Move(std::span<char> buffer) override {
    if (!Read(m_from, buffer)) return TransferResult::CannotRead;
    if (Fails("upload.send") || !Write(m_to, buffer)) return TransferResult::Interrupted;
    // Only after the write has succeeded, so that hash and count match what is in the partial file
    // and a later upload can go on from there.
    m_arrival->hash->Add({buffer.data(), buffer.size()});
    m_arrival->received += buffer.size();
    return std::nullopt;
  }
  Outcome Finish() override {
    // The partial file is flushed and released before the store completes it. Jobs closes the job
    // once more at its end, which does no harm.
    Close();
    return The<FileStore>().Complete(*m_arrival) ? TransferResult::Ok : Refusal(kHashMismatch);
  }

  void TellProgress() override {
    // Counts just the bytes of this run: from 1,000,000 to 3,000,000 in 500 ms is 4,000,000 a
    // second. The lower bound of 1 ms avoids a division by zero while the clock has not moved.
    const uint64_t speed = (position - startPosition) * 1000 / std::max<DWORD>(ElapsedMs(), 1);
    m_sink->OnProgress(id, size, position, 0, 0, std::min<uint64_t>(speed, MAXDWORD));
  }

 private:
  static Outcome Refusal(int code) { return {TransferResult::Refused, With("re_nResult", code)}; }

  Bag Information() const override {
    // This result stands if the outcome brings none; a Refusal puts its own code over it.
    return With("re_nResult", kNoServerResult)
        .Set("strSvrIp", kFileServerIp)
        .Set("dwSendRecvDuration", ElapsedMs())
        .Set("dwResumeLen", static_cast<DWORD>(startPosition))
        .Set("bIsFlashTransfer", m_flash);
  }

  // Owned by the store and not freed here. Open sets it, and Move and Finish run only after Open
  // has succeeded, so they use it unchecked.
  FileStore::Arrival* m_arrival = nullptr;
  bool m_flash = false;
};

class DownloadJob final : public TransferJob<IZQVrxDownloaderSink> {
 public:
  using TransferJob::TransferJob;

  std::optional<Outcome> Open() override {
    if (Fails("download.connect") || !CanConnect(m_request)) return TransferResult::CannotConnect;
    const auto source = The<FileStore>().AdmitDownload(m_request);
    if (!source) return Failure(TransferResult::Refused, HTTP_STATUS_FORBIDDEN);
    size = SizeOf(*source);
    // The length of the working file is the resume position, 0 if there is none yet.
    position = SizeOf(m_path);
    if (!OpenAt(m_from, *source, position)) {
      return Failure(TransferResult::Refused, HTTP_STATUS_NOT_FOUND);
    }
    // OpenAt lets such a position through. Without this test, size minus position would wrap to a
    // huge number in ChunkSize.
    if (position > size) return TransferResult::Corrupt;
    // Its result is not needed: without the folder, opening the file below fails.
    FS::CreateDirectoryW(m_path.parent_path().c_str());
    if (Fails("download.create") || !OpenToAppend(m_to, m_path))
      return TransferResult::CannotCreate;
    return std::nullopt;
  }
  std::optional<Outcome> Move(std::span<char> buffer) override {
    // Trouble with the source counts as a broken connection, trouble with the working file as a
    // local write error.
    if (Fails("download.receive") || !Read(m_from, buffer)) return TransferResult::Interrupted;
    if (Fails("download.write") || !Write(m_to, buffer)) return TransferResult::CannotWrite;
    return std::nullopt;
  }
  Outcome Finish() override {
    return {TransferResult::Ok, With("nHttpStatusCode", HTTP_STATUS_OK)};
  }

  // Called only once Open has succeeded, so a download that is refused gives OnComplete without
  // OnStart.
  void TellStart() override { m_sink->OnStart(id); }
  void TellProgress() override { m_sink->OnProgress(id, size, position); }

 private:
  static Outcome Failure(TransferResult result, int status) {
    return {result, With("nHttpStatusCode", status)};
  }

  Bag Information() const override {
    // Put together for the sink's information only; nothing is fetched from it.
    const CZQStringW url =
        L"https://" + m_request.GetString("strHost") + m_request.GetString("strParam");
    return Bag::Create()
        .Set("strSvrIp", kFileServerIp)
        .Set("strRequestUrl", url)
        .Set("dwRetriedCount", m_retries)
        .Set("dwDurationSingleTry", ElapsedMs())
        .Set("u64ResumeLenSingleTry", startPosition);
  }
};

}  // namespace

STDMETHODIMP Hasher::Start(LPCWSTR path, DWORD kinds, IZQHashCalcSink* sink, DWORD* cookie,
                           LPARAM context) {
  // A null cookie is left to Begin, which answers with E_POINTER.
  if (!sink || Fails("hash.start")) return E_FAIL;
  return Begin(std::make_shared<HashJob>(PlainPath(FromBstr(path)), sink, context), path,
               Bag::Create().Set("kinds", kinds), cookie);
}

STDMETHODIMP Uploader::SendFile(LPCWSTR path, IZQData* request, IZQVrxUploaderSink* sink,
                                DWORD* id) {
  if (!request || !sink || Fails("upload.start")) return E_FAIL;
  // The job works on the plain path, while `started` keeps the path as the caller wrote it.
  return Begin(std::make_shared<UploadJob>(PlainPath(FromBstr(path)), request, sink), path, request,
               id);
}

STDMETHODIMP Downloader::Start(LPCWSTR workingFile, IZQData* request, IZQVrxDownloaderSink* sink,
                               DWORD* id) {
  const fs::path path = PlainPath(FromBstr(workingFile));
  // An empty path is refused at once here; the other two services find out when the job opens its
  // file.
  if (path.empty() || !request || !sink || Fails("download.start")) return E_FAIL;
  return Begin(std::make_shared<DownloadJob>(path, request, sink), workingFile, request, id);
}

}  // namespace devhost
