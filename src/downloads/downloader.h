// What a user of the downloaders needs.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/downloads.h"

inline constexpr wchar_t kDownloadLog[] = L"CirrumTrellin";

// What Download answers for a target that another download is writing: the sharing violation.
inline constexpr HRESULT kTargetBusy = static_cast<HRESULT>(0x80070020);

enum class DownloaderTaskState : DWORD { Created, Paused, Running, Completed, Failed };

struct CDownloaderEventSink : Sink<IDownloaderEvent> {
  SINK_EVENT(OnDownloadProgress, 4);
  SINK_EVENT(OnDownloadConnecting, 2);
  SINK_EVENT(OnDownloadConnected, 2);
  SINK_EVENT(OnDownloadCancel, 2);
  SINK_EVENT(OnDownloadPause, 2);
  SINK_EVENT(OnDownloadResume, 2);
  SINK_EVENT(OnDownloadComplete, 3);
};

// Null when there is no download manager, or the back end cannot start.
inline CComPtr<IDownloader> GetDownloader(DownloaderType type) {
  CComPtr<IDownloader> downloader;
  if (const auto manager = GetHostService<IDownloadManager>()) {
    manager->GetDownloader(type, downloader.Put());
  }
  return downloader;
}
