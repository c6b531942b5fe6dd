// The host's HTTP/P2P downloader.
#pragma once

#include "host/api.h"

// Whether the result of a download means success.
constexpr bool IsP2PSuccess(DWORD result) { return result == 0 || result == 1; }

struct IZQHttpP2PDownloaderSink : IUnknown {
  STDMETHOD(OnConnecting)(DWORD task) PURE;
  STDMETHOD(OnConnected)(DWORD task) PURE;
  STDMETHOD(OnProgress)(DWORD task, double fraction, DWORD) PURE;
  STDMETHOD(OnComplete)(DWORD task, DWORD, LPCWSTR savedPath, DWORD result, BOOL* handled) PURE;
};
DECLARE_IID(IZQHttpP2PDownloaderSink, "D8315A4F-6E02-47B9-AC53-90F4B7E1C268");

struct IZQHttpP2PDownloader : IUnknown {
  // Starts the download. A task's handle is never 0.
  STDMETHOD(CreateTask)(LPCWSTR source, DWORD, LPCWSTR savePath, DWORD* task) PURE;
  STDMETHOD(SetSink)(IZQHttpP2PDownloaderSink* sink) PURE;
  STDMETHOD(SetEventMask)(DWORD task, DWORD mask) PURE;
  STDMETHOD(SetActive)(BOOL active) PURE;
  STDMETHOD(CancelTask)(DWORD task) PURE;
};
DECLARE_IID(IZQHttpP2PDownloader, "FE4A5C5F-9A70-4773-AD56-A0CBAF92A62C");
