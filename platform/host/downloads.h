// The download services that the plug-in offers to the host's process.
#pragma once

#include "host/strings.h"

enum class DownloaderType : int { Accelerated = 0, Http = 1, Cloud = 2 };

inline constexpr uint64_t kNoDownloadTask = UINT64_MAX;

struct DownloadParam {
  DownloadParam(LPCWSTR url, LPCWSTR referrer, LPCWSTR cookie, DWORD sizeLow, DWORD sizeHigh,
                LPCWSTR savePath)
      : m_strSavePath(savePath),
        m_strUrl(url),
        m_strRefUrl(referrer),
        m_strCookie(cookie),
        m_u64FileSize(uint64_t{sizeHigh} << 32 | sizeLow) {}

  CZQStringW m_strSavePath;  // Under "OSRoot:".
  CZQStringW m_strUrl;
  CZQStringW m_strRefUrl;
  CZQStringW m_strCookie;  // A secret.
  uint64_t m_u64FileSize;  // As the caller gave it; 0 when not known.
};

struct IDownloader;

// On the UI thread. Cancel, pause and resume are fired inside the call that asks for them.
struct IDownloaderEvent : IUnknown {
  STDMETHOD(OnDownloadProgress)(IDownloader* sender, uint64_t id, float percent, int speed) PURE;
  STDMETHOD(OnDownloadConnecting)(IDownloader* sender, uint64_t id) PURE;
  STDMETHOD(OnDownloadConnected)(IDownloader* sender, uint64_t id) PURE;
  STDMETHOD(OnDownloadCancel)(IDownloader* sender, uint64_t id) PURE;
  STDMETHOD(OnDownloadPause)(IDownloader* sender, uint64_t id) PURE;
  STDMETHOD(OnDownloadResume)(IDownloader* sender, uint64_t id) PURE;
  STDMETHOD(OnDownloadComplete)(IDownloader* sender, uint64_t id, DWORD error) PURE;
};
DECLARE_IID(IDownloaderEvent, "C566843B-FF05-45A3-A6F6-3C4E0BDC94CD");

// For the UI thread. Each downloader numbers its tasks by itself.
struct IDownloader : IUnknown {
  STDMETHOD_(DownloaderType, GetType)() PURE;
  STDMETHOD(Init)() PURE;
  STDMETHOD(Uninit)() PURE;
  STDMETHOD(Download)
  (LPCWSTR url, LPCWSTR referrer, LPCWSTR savePath, LPCWSTR cookie, DWORD sizeLow, DWORD sizeHigh,
   IDownloaderEvent* sink, uint64_t* id) PURE;
  STDMETHOD(Cancel)(uint64_t id) PURE;
  STDMETHOD(Pause)(uint64_t id) PURE;
  STDMETHOD(Resume)(uint64_t id) PURE;  // S_FALSE for a task that is not paused.
  STDMETHOD(SetTaskUserData)(uint64_t id, LPCWSTR text) PURE;
  STDMETHOD(GetTaskUserData)(uint64_t id, BSTR* text) PURE;
  // Null for an unknown id. Valid until the task is removed.
  STDMETHOD_(const DownloadParam*, GetTaskInfo)(uint64_t id) PURE;
  // What is appended to the save path while the file is incomplete.
  STDMETHOD(GetTempFileExt)(BSTR* extension) PURE;
  STDMETHOD(Reserved)() PURE;
};
DECLARE_IID(IDownloader, "B02AD316-6B92-482D-9AE7-7112766919A8");

struct IDownloadManager : IUnknown {
  // All callers share one downloader of each type. An unknown type gives S_OK and writes nothing.
  STDMETHOD(GetDownloader)(DownloaderType type, IDownloader** downloader) PURE;
};
DECLARE_IID(IDownloadManager, "FC540E0F-C044-45E4-9468-F91FB2B177F7");

// Never asked for by id.
struct IDownloadMgrEvent : IUnknown {
  STDMETHOD(OnDownloadMgrProgress)(DWORD id, float percent, int speed) PURE;
  STDMETHOD(OnDownloadMgrComplete)(DWORD id, DWORD error) PURE;
};

// A download in one call, for any COM client. Callbacks come only between the object's
// IZQComponent::Init and UnInit, and none follows Cancel.
struct IDownloadMgr : IUnknown {
  STDMETHOD(Download)
  (BOOL useHttp, LPCWSTR url, LPCWSTR savePath, LPCWSTR cookie, DWORD sizeLow, DWORD sizeHigh,
   IDownloadMgrEvent* callback, DWORD* id) PURE;
  STDMETHOD(Cancel)(DWORD id) PURE;
};
DECLARE_IID(IDownloadMgr, "3D6B2768-10B5-4B80-98E5-02F59BA322CD");
