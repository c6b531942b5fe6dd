// The scriptable transfer object, which hashes and uploads files for the cloud page.
#pragma once

#include "frame/hostsdk/sink.h"

enum class VrxEvent : int {
  SignFinished = 1,
  SignProgress = 2,
  UploadFinished = 3,
  UploadProgress = 4,
  // These two come only from a legacy transfer object.
  LegacyResult = 11,
  LegacyNotice = 12,
};

// On the UI thread, whichever thread the cloud SDK reported on.
struct IIEVrxEventSink : IUnknown {
  STDMETHOD(OnCallBackEvent)(VrxEvent type, int localId, const CZQStringW& json) PURE;
};
DECLARE_IID(IIEVrxEventSink, "4D1B7C62-90AE-4F35-8B27-E6C3A5F0D914");

struct CIEVrxEventSink : Sink<IIEVrxEventSink> {
  SINK_EVENT(OnCallBackEvent, 3);
};

// An operation that is not pure needs a legacy transfer object. There never is one, so it fails
// and writes nothing.
struct IIEVrxWrapper : IDispatch {
  STDMETHOD(FileSign)(LPCWSTR path, VARIANT userData, int* signId) PURE;
  STDMETHOD(StopFileSign)(int signId, int* result) PURE;
  STDMETHOD(Init)() PURE;
  STDMETHOD(SelectFiles)(IDispatch* /*owner*/, BSTR*) { return E_FAIL; }
  STDMETHOD(SelectFile)(IDispatch* /*owner*/, BSTR*) { return E_FAIL; }
  STDMETHOD(SelectFolder)(IDispatch* /*owner*/, int, BSTR*) { return E_FAIL; }
  STDMETHOD(LegacyPassThrough1)(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) {
    return E_FAIL;
  }
  STDMETHOD(LegacyPassThrough2)(LPARAM) { return E_FAIL; }
  STDMETHOD(GetFileSize)(LPCWSTR /*path*/, int*) { return E_FAIL; }
  STDMETHOD(UploadFile)
  (LPCWSTR /*server*/, int /*port*/, LPCWSTR, LPCWSTR, LPCWSTR /*path*/, LPCWSTR, VARIANT, int*) {
    return E_FAIL;
  }
  STDMETHOD(UploadFileV2)
  (LPCWSTR /*server*/, int /*port*/, LPCWSTR, LPCWSTR, LPCWSTR /*path*/, LPCWSTR, VARIANT,
   DWORD /*offsetLow*/, DWORD /*offsetHigh*/, int*) {
    return E_FAIL;
  }
  // The values before the sign id are the page's; the SDK says what they mean.
  STDMETHOD(UploadFileV3)
  (LPCWSTR server, int port, LPCWSTR checkKey, LPCWSTR fileId, LPCWSTR extra, int secure,
   int signId, int* uploadId) PURE;
  STDMETHOD(ResumeFile)(LPCWSTR, int, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, int, LPCWSTR, int*) {
    return E_FAIL;
  }
  STDMETHOD(StopUpload)(int uploadId, int* result) PURE;
  STDMETHOD(ResumeFileLocal)(int, int*) { return E_FAIL; }
  STDMETHOD(ReleaseLocal)(int) { return E_FAIL; }
  STDMETHOD(SetEventSink)(IIEVrxEventSink* sink) PURE;
  STDMETHOD(GetFileSizeString)(LPCWSTR /*path*/, BSTR*) { return E_FAIL; }
  STDMETHOD(CancelAll)() PURE;
  STDMETHOD(UnInit)() PURE;
  STDMETHOD(ReleaseExitHold)() PURE;
};
// IPXDownloadWrapper has the same id, so the two cannot be told apart by asking.
DECLARE_IID(IIEVrxWrapper, "B5E2B7FB-83EA-4480-8454-C536D5E94C00");
