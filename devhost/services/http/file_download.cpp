#include "devhost/services/http/file_download.h"

#include "devhost/libs/loop.h"
#include "host/file_system.h"

namespace devhost {

bool FileDownload::Start(const Request& request) {
  m_request = request;
  m_client.SetUIInterface(this);
  m_client.SetAutoResume(TRUE);
  m_client.SetWithCookie(FALSE);
  m_client.AddInfo(L"Cookie", request.cookie);
  m_client.AddInfo(L"Referer", request.referrer);
  return m_client.Download(request.url, nullptr, request.temporary, 0, nullptr);
}

void FileDownload::OnDownloadStart(CHttpClient*, DWORD done, DWORD) {
  m_doneAtStart = done;
  m_startTime = The<Loop>().Now();
}

void FileDownload::OnProgress(CHttpClient*, DWORD done, DWORD total) {
  const uint64_t elapsedMs = The<Loop>().Now() - m_startTime + 1;
  const uint64_t speed = uint64_t{done - m_doneAtStart} * 1000 / elapsedMs;
  if (const auto report = onProgress) {
    report(done, total, static_cast<DWORD>(std::min<uint64_t>(speed, MAXLONG)));
  }
}

void FileDownload::OnComplete(CHttpClient*, DWORD error) {
  if (error == ERROR_SUCCESS || error == kHttpAlreadyComplete) {
    const bool renamed = FS::RenameFile(m_request.temporary, m_request.target);
    error = renamed ? ERROR_SUCCESS : ERROR_CANNOT_MAKE;
  }
  if (const auto report = onEnd) report(error);
}

}  // namespace devhost
