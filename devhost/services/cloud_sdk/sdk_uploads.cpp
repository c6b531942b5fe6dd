/*
 * Plays the cloud drive's upload side, with a shared folder as the drive. CalcSha and Upload each
 * make a Job under a key, and the SDK's thread takes it through HashStep or UploadStep one piece
 * at a time, each step posting the next. A job lives while it is in the map: removing it is how it
 * is cancelled, and the next step sees that and stops. A finished upload is stored under its
 * SHA-1, and the "/files/" route serves it by that name.
 */
#include "devhost/services/cloud_sdk/sdk_uploads.h"

#include <json/json.h>

#include <fstream>

#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/hash.h"
#include "devhost/services/http/http_server.h"
#include "host/account.h"

namespace devhost {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kPieceSize = 256 * 1024;
constexpr uint64_t kStepsASecond = 10;  // When there is a rate to keep to.

fs::path CloudFolder() { return Host::Current().SharedFolder(L"cloud"); }

fs::path FileOf(const CZQStringW& signKey) {
  Json::Value request;
  // Text that does not parse gives an empty path. The job made from it then starts out as
  // unreadable.
  if (!Json::Reader().parse(Util::Convert::Utf8FromWS(signKey), request)) return {};
  return PlainPath(Util::Convert::Utf8ToWS(request["fileID"].asString()));
}

CZQStringW TextOf(Hash& hash) { return Util::Encode::Encode16(hash.Finish()); }

// Empty when Windows gives none.
std::wstring FullPathOf(const fs::path& path) {
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  // When the buffer is too small the call returns the size it needs, so MAX_PATH or more means
  // that nothing usable was written. A failure returns 0 and gives the empty string as well.
  return length < MAX_PATH ? std::wstring(full, length) : std::wstring();
}

// A file that the drive holds, by the name that a download asks for. None for a name that Windows
// reads as another path (a device such as "nul.txt", "..", a trailing dot), nor for what is not a
// plain file.
std::optional<fs::path> StoredFile(std::string_view name) {
  const std::wstring wide(Util::Convert::Utf8ToWS(std::string(name)).View());
  if (wide.empty() || wide.find_first_of(L"\\/:") != std::wstring::npos) return std::nullopt;
  const fs::path folder = CloudFolder();
  const fs::path file = folder / wide;
  const std::wstring full = FullPathOf(file);
  // The name must come through Windows' own path rules unchanged. In `C:\cloud`, "a.txt." resolves
  // to `C:\cloud\a.txt`, which differs from the folder plus the name, so it is refused.
  if (full.empty() || full != FullPathOf(folder / L"") + wide) return std::nullopt;
  const DWORD attributes = GetFileAttributesW(full.c_str());
  constexpr DWORD kNotPlain =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotPlain)) return std::nullopt;
  return file;
}

}  // namespace

// Reads a file once from start to end. Only the SDK's thread uses one that has been started.
class SdkUploads::Job {
 public:
  Job(const CZQStringW& jobKey, const fs::path& path)
      : key(jobKey), m_file(path, std::ios::binary) {
    std::error_code missing;
    // The size is fixed here, and the later steps count up to it. An error leaves it 0 and puts
    // the job at its end from the start.
    const uint64_t length = fs::file_size(path, missing);
    if (missing || !m_file) error = kUnreadable;
    size = error ? 0 : static_cast<int64_t>(length);
  }
  ~Job() {
    // Windows does not delete a file that this stream still holds open. After a successful Store
    // the copy has moved away, and the delete finds nothing.
    m_copy.close();
    if (!m_copyPath.empty()) DeleteFileW(m_copyPath.c_str());
  }

  bool AtEnd() const { return error || done == size; }

  std::string Read(uint64_t most) {
    // A file of 614400 bytes read in pieces of 262144 gives two full ones and a last one of 90112.
    std::string piece(static_cast<size_t>(std::min<uint64_t>(most, size - done)), '\0');
    // A short read fails the stream, so a file that has shrunk since the job was made ends as
    // unreadable.
    if (!m_file.read(piece.data(), std::ssize(piece)) || Fails("sdk.read")) error = kUnreadable;
    whole.Add(piece);
    done += std::ssize(piece);
    return piece;
  }

  void Copy(std::string_view piece) {
    // The copy is created with the first piece, so a job that only hashes never makes one. The
    // random name keeps apart two uploads of the same content.
    if (m_copyPath.empty()) {
      m_copyPath = CloudFolder() / (Util::Encode::Encode16(RandomBytes(8)) + L".part").View();
      m_copy.open(m_copyPath, std::ios::binary);
    }
    m_copy << piece;
  }

  Error Store() {
    const CZQStringW sha = TextOf(whole);
    // The last hash the caller gave is that of the whole file. Only this one is compared; those of
    // the pieces are not.
    if (shas.empty() || shas.back() != sha) return kMismatch;
    m_copy.close();
    // Closing writes out what is buffered and fails the stream if that goes wrong, so `m_copy` is
    // tested after it. Content that is stored already is replaced under the same name.
    const bool stored =
        m_copy && MoveFileExW(m_copyPath.c_str(), (CloudFolder() / sha.View()).c_str(),
                              MOVEFILE_REPLACE_EXISTING);
    return stored ? kNoError : kUnwritable;
  }

  const CZQStringW key;
  Error error = kNoError;
  int64_t size = 0;
  int64_t done = 0;
  Hash whole{Hash::Sha1};
  std::vector<CZQStringW> shas;  // Of each piece, then of the whole.

 private:
  std::ifstream m_file;
  fs::path m_copyPath;
  std::ofstream m_copy;
};

SdkUploads::SdkUploads() {
  The<HttpServer>().Route("/files/", [](const HttpRequest& request) {
    // std::size counts the literal's closing null, hence the minus one: 7 characters go, and
    // "/files/abc" asks for "abc".
    const auto file = StoredFile(std::string_view(request.path).substr(std::size("/files/") - 1));
    return file ? HttpResponse{.file = *file} : HttpResponse{.status = 404};
  });
}

bool SdkUploads::IsBusy() const {
  const std::scoped_lock lock(m_lock);
  return !m_jobs.empty();
}

STDMETHODIMP SdkUploads::Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version,
                              LPCWSTR clientId, DWORD, DWORD) {
  ++inits;
  introduction = {FromBstr(root), FromBstr(client), FromBstr(platform), FromBstr(version),
                  FromBstr(clientId)};
  m_ready = true;
  return S_OK;
}

STDMETHODIMP SdkUploads::UnInit() {
  ++shutdowns;
  m_ready = false;
  // The thread keeps running, but steps still queued no longer find their jobs and do nothing. A
  // later Init can begin again.
  RemoveAllJobs();
  return SetNotifyTarget(nullptr);
}

STDMETHODIMP SdkUploads::Upload(uint64_t uin, LPCWSTR signKey, LPCWSTR checkKey,
                                const LPCWSTR* shas, int count, LPCWSTR server, LPCWSTR fileId,
                                int port, BOOL secure, LPCWSTR extra, LPARAM, LPARAM, LPARAM,
                                BSTR* uploadKey) {
  if (!m_ready || uin != Util::Contact::GetSelfUin() || Fails("sdk.upload")) return E_FAIL;
  destinations.push_back({FromBstr(server), port, FromBstr(checkKey), FromBstr(fileId),
                          FromBstr(extra), secure != FALSE});
  const auto job = AddJob(CZQStringW::Format(L"upload-%u", ++m_lastUpload), FromBstr(signKey));
  // No step of this job is posted before StartUpload, so the list can be filled here without a
  // lock.
  for (int i = 0; i < count; ++i) job->shas.push_back(FromBstr(shas[i]));
  return Give(uploadKey, job->key);
}

STDMETHODIMP SdkUploads::StartUpload(LPCWSTR uploadKey) {
  const CZQStringW key = FromBstr(uploadKey);
  const auto job = FindJob(key);
  if (!job || Fails("sdk.startUpload")) {
    // A start that fails also drops the job, so the caller needs a new Upload to try again.
    RemoveJob(key);
    return E_FAIL;
  }
  thread.Post([this, job] { UploadStep(job); });
  return S_OK;
}

STDMETHODIMP SdkUploads::CancelUpload(LPCWSTR uploadKey) {
  const CZQStringW key = FromBstr(uploadKey);
  if (!RemoveJob(key)) return E_INVALIDARG;
  TellLater(&IUploadNotify::OnUploadCancelled, key);
  return S_OK;
}

STDMETHODIMP SdkUploads::CalcSha(LPCWSTR signKey) {
  if (!m_ready || Fails("sdk.calcSha")) return E_FAIL;
  const CZQStringW key = FromBstr(signKey);
  // The sign key is the job's key as well. Asking again for the same key replaces the job, and the
  // older one stops at its next step.
  thread.Post([this, job = AddJob(key, key)] { HashStep(job); });
  return S_OK;
}

STDMETHODIMP SdkUploads::StopCalcSha(LPCWSTR signKey) {
  return RemoveJob(FromBstr(signKey)) ? S_OK : E_INVALIDARG;
}

void SdkUploads::Stop() {
  // Joining the thread first ensures that no step is still using a job when the map is cleared.
  SdkObject::Stop();
  RemoveAllJobs();
}

std::shared_ptr<SdkUploads::Job> SdkUploads::AddJob(const CZQStringW& key,
                                                    const CZQStringW& signKey) {
  const std::scoped_lock lock(m_lock);
  // The pointer is shared so that a step already running keeps its job alive after removal. The
  // job's files are closed when the last holder lets go.
  return m_jobs[key] = std::make_shared<Job>(key, FileOf(signKey));
}

std::shared_ptr<SdkUploads::Job> SdkUploads::FindJob(const CZQStringW& key) const {
  const std::scoped_lock lock(m_lock);
  return m_jobs.contains(key) ? m_jobs.at(key) : nullptr;
}

bool SdkUploads::RemoveJob(const CZQStringW& key) {
  const std::scoped_lock lock(m_lock);
  return m_jobs.erase(key) > 0;
}

void SdkUploads::RemoveAllJobs() {
  const std::scoped_lock lock(m_lock);
  m_jobs.clear();
}

void SdkUploads::HashStep(const std::shared_ptr<Job>& job) {
  // Compares the job itself and not just the key, since another job may have taken the key in the
  // meantime.
  if (FindJob(job->key) != job) return;
  if (!job->AtEnd()) {
    job->shas.push_back(TextOf(Hash(Hash::Sha1).Add(job->Read(kPieceSize))));
    Tell(&IUploadNotify::CaclSHAProgress, job->key, job->size, job->done);
    // Posting the next step, not looping, lets other jobs and queued notices have their turn
    // between pieces.
    return thread.Post([this, job] { HashStep(job); });
  }
  job->shas.push_back(TextOf(job->whole));
  // These pointers lead into the job's own strings, so the target can use them only during the
  // call.
  const std::vector<LPCWSTR> shas(job->shas.begin(), job->shas.end());
  Tell(&IUploadNotify::CalcSHAFinish, job->key, shas.data(),
       job->error ? 0 : static_cast<int>(shas.size()), job->error, job->size);
  RemoveJob(job->key);
}

void SdkUploads::UploadStep(const std::shared_ptr<Job>& job) {
  if (FindJob(job->key) != job) return;
  const uint64_t rate = Host::Current().Options().rate;
  // A rate of 1000 gives 101 bytes every 100 ms. The added one keeps a rate below 10 from reading
  // nothing for ever; with no rate, whole pieces follow each other without delay.
  job->Copy(job->Read(rate ? rate / kStepsASecond + 1 : kPieceSize));
  if (!job->error) {
    Tell(&IUploadNotify::OnUploadProgress, job->key,
         PXUploadProgress{job->size, job->done, static_cast<int64_t>(rate)});
  }
  if (!job->AtEnd()) {
    return thread.Post([this, job] { UploadStep(job); }, rate ? 1000 / kStepsASecond : 0);
  }
  const Error error = job->error ? job->error : job->Store();
  Tell(&IUploadNotify::OnUploadFinish, job->key, error, error ? L"the upload failed" : L"");
  // Removed only after the target has been told, so IsBusy stays true until the last notice is
  // out.
  RemoveJob(job->key);
}

}  // namespace devhost
