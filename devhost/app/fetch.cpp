/*
 * Runs one download through the plug-in's download manager and turns its outcome into a plain
 * return or a Failure. The manager is created and initialised before it is asked to start; a
 * callback object then takes the progress and the final error code. The message loop runs until
 * that code is there. A refusal to start and an error at the end are worded separately, as the
 * first is an HRESULT and the second a plain error code or HTTP status.
 */
#include "devhost/app/fetch.h"

#include <wininet.h>

#include <algorithm>

#include "devhost/app/console.h"
#include "devhost/libs/loop.h"
#include "devhost/plugin.h"
#include "host/downloads.h"
#include "host/plugin_classes.h"

// The plug-in never asks for this interface, so any id will do.
DECLARE_IID(IDownloadMgrEvent, "B6F04D19-7E52-4A83-9C0B-3D8A61E5C727");

namespace devhost {
namespace {

struct Callback : CComObjectRoot, IDownloadMgrEvent {
  COM_MAP(IDownloadMgrEvent);

  STDMETHODIMP OnDownloadMgrProgress(DWORD, float percent, int) override {
    // The cast drops the fraction, so 99.9 is reported as 99.
    if (onProgress) onProgress(static_cast<int>(percent));
    return S_OK;
  }
  STDMETHODIMP OnDownloadMgrComplete(DWORD, DWORD error) override { return Give(&outcome, error); }

  std::function<void(int)> onProgress;
  // Empty until the completion call, which is what the wait in Fetch looks for. A value of 0 means
  // success.
  std::optional<DWORD> outcome;
};

// Windows' ERROR_DIRECTORY_NOT_SUPPORTED, which these headers lack.
constexpr DWORD kErrorDirectoryNotSupported = 336;

struct Refusal {
  HRESULT code;
  LPCWSTR words;  // About the file.
};

constexpr Refusal kRefusals[] = {
    {HRESULT_FROM_WIN32(kErrorDirectoryNotSupported), L"it is a folder; name a file to save to"},
    {HRESULT_FROM_WIN32(ERROR_DIRECTORY), L"a file stands where its folder should be"},
    {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), L"its folder does not exist"},
    {E_ACCESSDENIED, L"its folder cannot be written to"},
    {HRESULT_FROM_WIN32(ERROR_DISK_FULL), L"there is no room for it on its disk"},
    {HRESULT_FROM_WIN32(ERROR_INVALID_NAME), L"no other program could open a file of that name"},
    {E_INVALIDARG, L"its path is too long"},
    {HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), L"another download is writing it"},
};

// Why the download manager would not start the download.
CZQStringW ExplainRefusal(HRESULT refusal, const CZQStringW& url,
                          const std::filesystem::path& file) {
  // The match is on the exact code. One that is not in the table gets the general words, with the
  // URL in place of the file name.
  const auto* known = std::ranges::find(kRefusals, refusal, &Refusal::code);
  const CZQStringW words =
      known == std::end(kRefusals)
          ? url + L": the download was refused; it takes an http or https address"
          : console::Printable(file.filename().c_str()) + L": " + known->words;
  return CZQStringW::Format(L"%s (0x%08X)", words, refusal);
}

CZQStringW Explain(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
    case ERROR_INTERNET_CANNOT_CONNECT:
      return L"the server cannot be reached";
    case ERROR_INTERNET_CONNECTION_ABORTED:
      return L"the connection broke off";
    case ERROR_OPEN_FAILED:
    case ERROR_WRITE_FAULT:
    case ERROR_CANNOT_MAKE:
      return L"the file cannot be written";
    default:
      // HTTP statuses from 300 up are the server's own answer, so 404 reads as a refusal. A
      // WinINet code such as 12002, a timeout, lies above the range and reads as a failed
      // transfer.
      const bool isStatus = error >= HTTP_STATUS_AMBIGUOUS && error <= HTTP_STATUS_LAST;
      return isStatus ? L"the server refused" : L"the transfer failed";
  }
}

}  // namespace

void Fetch(const CZQStringW& url, const std::filesystem::path& file,
           const std::function<void(int)>& onProgress) {
  const auto manager = The<Plugin>().Create<IDownloadMgr>(CLSID_CDownloadMgr);
  Require(manager && SUCCEEDED(Query<IZQComponent>(manager)->Init()), L"no download manager");
  const auto callback = Make<Callback>();
  callback->onProgress = onProgress;
  const HRESULT started =
      manager->Download(TRUE, url, file.c_str(), nullptr, 0, 0, callback, nullptr);
  // The wait below has no time limit, so a download that did not start must be thrown out before
  // it.
  Require(SUCCEEDED(started), ExplainRefusal(started, url, file));
  The<Loop>().RunUntil([&] { return callback->outcome.has_value(); }, Loop::kForever);
  const DWORD error = *callback->outcome;
  Require(error == 0, CZQStringW::Format(L"%s: %s (error %u)", url, Explain(error), error));
}

std::function<void(int)> ShowFetchProgress(const std::filesystem::path& file) {
  // The name is copied into the closure, which may be called after the path passed in is gone.
  return [name = file.filename().native()](int percent) {
    constexpr int kStep = 10;
    // Rounds down to tens, so 40 to 49 all give 40%. In a pipe, where each changed text is a new
    // line, that keeps the output short.
    console::Progress(CZQStringW::Format(L"%s: %d%%", name, percent / kStep * kStep));
  };
}

}  // namespace devhost
