// The cloud SDK, an in-process server that the host installs beside its programs. Its objects
// notify their target on threads of their own.
#pragma once

#include "host/api.h"

// From the folder of the plug-in's programs.
inline constexpr wchar_t kCloudSdkFile[] = L"MivoDisk\\Bin\\PXDownloadSDKActivex.dll";
inline constexpr CLSID CLSID_PXDownloadSdk = ATL::Guid("818EC5C4-AA93-4DCB-9485-DD5BD11A94E4");
inline constexpr CLSID CLSID_PXUploadSdk = ATL::Guid("F6390AEE-8AC8-44D5-96E5-63BB13F94B0B");

// Appended to a file's name until the SDK has all of it.
inline constexpr wchar_t kCloudSdkTempExt[] = L".pxdl";

// Passed by value, these are the SDK's ten and eleven 32-bit arguments.
#pragma pack(push, 4)
struct PXDownloadProgress {
  int64_t total;
  int64_t done;
  int speed;
  DWORD reserved[5] = {};
};

struct PXUploadProgress {
  int64_t total;
  int64_t done;
  int64_t speed;
  DWORD reserved[5] = {};
};
#pragma pack(pop)
ASSERT_32_BIT_SIZE(PXDownloadProgress, 40);
ASSERT_32_BIT_SIZE(PXUploadProgress, 44);

struct IDownloadNotify : IDispatch {
  STDMETHOD(OnDownloadCancelled)(LPCWSTR key) PURE;
  STDMETHOD(OnDownloadFinish)(LPCWSTR path, LPCWSTR key, DWORD error, LPCWSTR text) PURE;
  STDMETHOD(OnDownloadProgress)(LPCWSTR key, PXDownloadProgress progress) PURE;
};
DECLARE_IID(IDownloadNotify, "341C2D1E-E065-4826-8364-78117B0BAF72");

struct IPXDownloadSdk : IDispatch {
  RESERVED_SLOTS(7, 1);
  STDMETHOD(Init)
  (LPCWSTR root, LPCWSTR client, LPCWSTR platform, LPCWSTR version, LPCWSTR device,
   LPCWSTR clientId) PURE;
  RESERVED_SLOTS(9, 1);
  STDMETHOD(AddTask)
  (uint64_t uin, uint64_t size, LPCWSTR name, LPCWSTR folder, LPCWSTR tag, LPCWSTR url, LPCWSTR,
   LPCWSTR, LPCWSTR cookie, BSTR* key) PURE;
  STDMETHOD(PassThrough1)() { return E_NOTIMPL; }
  STDMETHOD(PassThrough2)() { return E_NOTIMPL; }
  STDMETHOD(PassThrough3)(LPARAM) { return E_NOTIMPL; }
  STDMETHOD(StartTask)(LPCWSTR key) PURE;
  STDMETHOD(StopTask)(LPCWSTR key) PURE;
  STDMETHOD(DeleteTaskFiles)(LPCWSTR folder, LPCWSTR name) PURE;
  STDMETHOD(PassThrough4)(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) { return E_NOTIMPL; }
  STDMETHOD(SetNotifyTarget)(IUnknown* target) PURE;  // Only 0 is success.
};
DECLARE_IID(IPXDownloadSdk, "0A38F948-524F-45FF-A594-4D14B9EAAC70");

// A sign key is the JSON text of a hashing request, which names the file as "fileID".
struct IUploadNotify : IDispatch {
  STDMETHOD(OnUploadFinish)(LPCWSTR uploadKey, int error, LPCWSTR message) PURE;
  STDMETHOD(OnUploadCancelled)(LPCWSTR uploadKey) PURE;
  STDMETHOD(OnUploadProgress)(LPCWSTR uploadKey, PXUploadProgress progress) PURE;
  STDMETHOD(CaclSHAProgress)(LPCWSTR signKey, int64_t total, int64_t done) PURE;
  // The last text is the digest of the whole file.
  STDMETHOD(CalcSHAFinish)
  (LPCWSTR signKey, const LPCWSTR* shas, int count, int error, int64_t size) PURE;
};
DECLARE_IID(IUploadNotify, "B1E89855-AAF8-4A61-87EA-EDE7EE5572BD");

struct IPXUploadSdk : IDispatch {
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
  STDMETHOD(PassThrough1)() { return E_NOTIMPL; }  // Follows Init.
  STDMETHOD(PassThrough2)() { return E_NOTIMPL; }
  STDMETHOD(PassThrough3)() { return E_NOTIMPL; }
  STDMETHOD(PassThrough4)(LPARAM, LPARAM, LPARAM, LPARAM) { return E_NOTIMPL; }
  STDMETHOD(SetNotifyTarget)(IUnknown* target) PURE;  // Only 0 is success.
  STDMETHOD(CalcSha)(LPCWSTR signKey) PURE;
  STDMETHOD(StopCalcSha)(LPCWSTR signKey) PURE;
};
DECLARE_IID(IPXUploadSdk, "0BA86255-A346-4C99-99A4-4701566A2528");

// An event of the SDK's forerunner. A getter fails for a property of another kind.
struct ILegacyTransferEvent : IDispatch {
  STDMETHOD(GetNumber)(LPCSTR property, uint64_t* value) PURE;
  STDMETHOD(GetText)(LPCSTR property, BSTR* value) PURE;
};
DECLARE_IID(ILegacyTransferEvent, "7EBCDDE4-294A-4896-8789-3AF5ACE13005");
