/*
 * Runs the plug-in's downloads as keyed tasks. AddTask needs an earlier Init and only stores the
 * request; StartTask hooks up the callbacks and starts the transfer. What happens then is queued
 * with TellLater, so the target hears of it on the SDK's thread. A task leaves the map when it
 * ends or is stopped, and its key is then unknown.
 */
#include "devhost/services/cloud_sdk/sdk_downloads.h"

#include "devhost/libs/faults.h"
#include "host/account.h"
#include "host/file_system.h"

namespace devhost {
namespace {

// Without the prefix for long paths, which the standard library does not understand.
CZQStringW PathOf(const CZQStringW& folder, const CZQStringW& name) {
  constexpr std::wstring_view kLongPrefix = LR"(\\?\)";
  const std::wstring_view text = folder;
  // Drops the four characters of the prefix, so `\\?\C:\Files` becomes `C:\Files`; any other
  // folder is used whole.
  return Util::FS::CombinePath(
      CZQStringW(text.substr(text.starts_with(kLongPrefix) ? kLongPrefix.size() : 0)), name);
}

}  // namespace

STDMETHODIMP SdkDownloads::Init(LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version,
                                LPCWSTR device, LPCWSTR clientId) {
  inits.push_back({FromBstr(root), FromBstr(client), FromBstr(platform), FromBstr(version),
                   FromBstr(device), FromBstr(clientId)});
  return S_OK;
}

STDMETHODIMP SdkDownloads::AddTask(uint64_t uin, uint64_t, LPCWSTR name, LPCWSTR folder, LPCWSTR,
                                   LPCWSTR url, LPCWSTR, LPCWSTR, LPCWSTR cookie, BSTR* key) {
  const CZQStringW fileName = FromBstr(name);
  if (inits.empty() || uin != Util::Contact::GetSelfUin() || !Util::FS::IsFileNameValid(fileName) ||
      Fails("sdk.addTask")) {
    return E_FAIL;
  }
  // The first key is "download-1". The count only goes up, so a stopped task's key does not come
  // back for a later one.
  const CZQStringW added = CZQStringW::Format(L"download-%u", ++m_lastTask);
  const CZQStringW target = PathOf(FromBstr(folder), fileName);
  m_tasks[added].request = {FromBstr(url), target, target + kCloudSdkTempExt, FromBstr(cookie)};
  return Give(key, added);
}

STDMETHODIMP SdkDownloads::StartTask(LPCWSTR key) {
  const CZQStringW id = FromBstr(key);
  if (!m_tasks.contains(id) || Fails("sdk.startTask")) return E_FAIL;
  auto& [request, download] = m_tasks[id];
  download.onProgress = [this, id](int64_t done, int64_t total, int speed) {
    TellLater(&IDownloadNotify::OnDownloadProgress, id, PXDownloadProgress{total, done, speed});
  };
  download.onEnd = [this, id, target = request.target](DWORD error) {
    m_tasks.erase(id);
    TellLater(&IDownloadNotify::OnDownloadFinish, target, id, error, L"");
  };
  return download.Start(request) ? S_OK : E_FAIL;
}

STDMETHODIMP SdkDownloads::StopTask(LPCWSTR key) {
  const CZQStringW id = FromBstr(key);
  // Erasing the task destroys its download too. Progress that was queued before still reaches the
  // target ahead of the cancellation.
  if (m_tasks.erase(id) == 0) return E_INVALIDARG;
  TellLater(&IDownloadNotify::OnDownloadCancelled, id);
  return S_OK;
}

STDMETHODIMP SdkDownloads::DeleteTaskFiles(LPCWSTR folder, LPCWSTR name) {
  // S_FALSE still passes SUCCEEDED, so a partial file that could not be deleted, for instance
  // because there was none, is no error to the caller.
  return FS::DeleteFileW(PathOf(FromBstr(folder), FromBstr(name)) + kCloudSdkTempExt) ? S_OK
                                                                                      : S_FALSE;
}

void SdkDownloads::Stop() {
  m_tasks.clear();
  SdkObject::Stop();
}

}  // namespace devhost
