// The plug-in's faces over the cloud SDK's two objects. Each call goes to the SDK as it is, and
// gives E_FAIL while the SDK's object is not loaded.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/cloud_sdk.h"

// A wrapper calls its sink on the SDK's threads; see callback_switch.h.
struct IPXDownloadEventSink : IUnknown {
  STDMETHOD(OnDownloadCancelled)(LPCWSTR key) PURE;
  STDMETHOD(OnDownloadProgress)(LPCWSTR key, PXDownloadProgress progress) PURE;
  STDMETHOD(OnDownloadFinish)(LPCWSTR path, LPCWSTR key, DWORD error, LPCWSTR text) PURE;
};
DECLARE_IID(IPXDownloadEventSink, "9A52E0C7-38D1-4B6F-A47C-15F8B2D6E093");

struct IPXUploadEventSink : IUnknown {
  STDMETHOD(OnUploadCancelled)(LPCWSTR uploadKey) PURE;
  STDMETHOD(OnUploadProgress)(LPCWSTR uploadKey, PXUploadProgress progress) PURE;
  STDMETHOD(OnUploadFinish)(LPCWSTR uploadKey, int error, LPCWSTR message) PURE;
  STDMETHOD(CaclSHAProgress)(LPCWSTR signKey, int64_t total, int64_t done) PURE;
  STDMETHOD(CalcSHAFinish)
  (LPCWSTR signKey, const LPCWSTR* shas, int count, int error, int64_t size) PURE;
};
DECLARE_IID(IPXUploadEventSink, "E7308B4F-6C25-49DA-91E8-7D4A0C53F6B2");

struct CPXDownloaderEventSink : Sink<IPXDownloadEventSink> {
  SINK_EVENT(OnDownloadCancelled, 1);
  SINK_EVENT(OnDownloadProgress, 2);
  SINK_EVENT(OnDownloadFinish, 4);
};

struct CPXUploaderEventSink : Sink<IPXUploadEventSink> {
  SINK_EVENT(OnUploadCancelled, 1);
  SINK_EVENT(OnUploadProgress, 2);
  SINK_EVENT(OnUploadFinish, 3);
  SINK_EVENT(CaclSHAProgress, 3);
  SINK_EVENT(CalcSHAFinish, 5);
};

struct IPXDownloadWrapper : IDispatch {
  // Loads the SDK's object, once for the process, and makes this wrapper the one that it notifies.
  STDMETHOD(Init)
  (LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version, LPCWSTR device,
   LPCWSTR clientId) PURE;
  STDMETHOD(AddTask)
  (uint64_t uin, uint64_t size, LPCWSTR name, LPCWSTR folder, LPCWSTR tag, LPCWSTR url, LPCWSTR,
   LPCWSTR, LPCWSTR cookie, BSTR* key) PURE;
  STDMETHOD(PassThrough1)() PURE;
  STDMETHOD(PassThrough2)() PURE;
  STDMETHOD(PassThrough3)(LPARAM) PURE;
  STDMETHOD(StartTask)(LPCWSTR key) PURE;
  STDMETHOD(StopTask)(LPCWSTR key) PURE;
  STDMETHOD(DeleteTaskFiles)(LPCWSTR folder, LPCWSTR name) PURE;
  STDMETHOD(PassThrough4)(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) PURE;
  STDMETHOD(SetEventSink)(IPXDownloadEventSink* sink) PURE;
};
// IIEVrxWrapper has the same id.
DECLARE_IID(IPXDownloadWrapper, "B5E2B7FB-83EA-4480-8454-C536D5E94C00");

struct IPXUploadWrapper : IDispatch {
  // Like the download wrapper's, but UnInit shuts the SDK's object down and a later Init reloads
  // it.
  STDMETHOD(Init)
  (LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version, LPCWSTR clientId, DWORD flags,
   DWORD appId) PURE;
  STDMETHOD(UnInit)() PURE;
  STDMETHOD(Upload)
  (uint64_t uin, LPCWSTR signKey, LPCWSTR checkKey, const LPCWSTR* shas, int count, LPCWSTR server,
   LPCWSTR fileId, int port, BOOL secure, LPCWSTR extra, LPARAM, LPARAM, LPARAM,
   BSTR* uploadKey) PURE;
  STDMETHOD(StartUpload)(LPCWSTR uploadKey) PURE;
  STDMETHOD(CancelUpload)(LPCWSTR uploadKey) PURE;
  STDMETHOD(PassThrough1)() PURE;
  STDMETHOD(PassThrough2)() PURE;
  STDMETHOD(PassThrough3)() PURE;
  STDMETHOD(PassThrough4)(LPARAM, LPARAM, LPARAM /*not passed on*/, LPARAM, LPARAM) PURE;
  STDMETHOD(SetEventSink)(IPXUploadEventSink* sink) PURE;
  STDMETHOD(CalcSha)(LPCWSTR signKey) PURE;
  STDMETHOD(StopCalcSha)(LPCWSTR signKey) PURE;
};
DECLARE_IID(IPXUploadWrapper, "5F8BB942-2AB3-4518-BA53-0446915FB17A");
