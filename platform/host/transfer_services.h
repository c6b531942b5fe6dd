// The services that hash and move a file's bytes. Each calls its sink on the UI thread, never
// inside the call that starts the work, and not at all once the work has been stopped.
#pragma once

#include "host/data.h"

// What the hash service is asked for.
inline constexpr DWORD kHashMd5 = 1;
inline constexpr DWORD kHashSha1 = 4;
inline constexpr DWORD kHashSampled = 8;  // Worth its while for large files.

enum class HashResult : int { Ok = 0, CannotOpen = 1, CannotRead = 2 };

struct IZQHashCalcSink : IUnknown {
  STDMETHOD(OnProgress)(DWORD cookie, uint64_t total, uint64_t hashed, LPARAM context) PURE;
  // `hashes` holds "bufMd5", "bufSha1" and "bufSha3".
  STDMETHOD(OnComplete)(DWORD cookie, HashResult result, IZQData* hashes, LPARAM context) PURE;
};
DECLARE_IID(IZQHashCalcSink, "4C7E91B2-0D58-4A63-B1F4-83A2D6E95C07");

struct IZQHashCalc : IUnknown {
  STDMETHOD(Start)
  (LPCWSTR path, DWORD kinds, IZQHashCalcSink* sink, DWORD* cookie, LPARAM context) PURE;
  STDMETHOD(Stop)(DWORD cookie, BOOL silently) PURE;
};
DECLARE_IID(IZQHashCalc, "EA09D108-1C17-4579-AE3D-593646D0AA7C");

// "dwTargetType" of a transfer.
enum class TransferTarget : DWORD { Group = 3, GroupThumbnail = 6 };

// How an upload or a download ended. After those from CannotCreate to Corrupt, what a download has
// written is of no use.
enum class TransferResult : int {
  Ok = 0,
  CannotConnect = 1,
  Interrupted = 2,
  Refused = 3,
  CannotCreate = 6,
  CannotRead = 7,
  CannotWrite = 8,
  Corrupt = 9,
};

// An uploader's "re_nResult" when the server had nothing to say.
inline constexpr int kNoServerResult = 9000000;

struct IZQVrxUploaderSink : IUnknown {
  STDMETHOD(OnProgress)(DWORD id, uint64_t total, uint64_t sent, DWORD, DWORD, DWORD speed) PURE;
  // The uploader tries again by itself.
  STDMETHOD(OnOneTryFailed)(DWORD id, TransferResult result, IZQData* info) PURE;
  STDMETHOD(OnComplete)(DWORD id, TransferResult result, IZQData* info) PURE;
};
DECLARE_IID(IZQVrxUploaderSink, "92D05F3A-6B7C-4E19-8A26-C41F7B03E8D5");

struct IZQVrxUploader : IUnknown {
  STDMETHOD(SendFile)(LPCWSTR path, IZQData* request, IZQVrxUploaderSink* sink, DWORD* id) PURE;
  STDMETHOD(Stop)(DWORD id) PURE;
};
DECLARE_IID(IZQVrxUploader, "D961CF71-E2CA-44DA-8614-1D5BEB3A1225");

struct IZQVrxDownloaderSink : IUnknown {
  STDMETHOD(OnStart)(DWORD id) PURE;
  STDMETHOD(OnProgress)(DWORD id, uint64_t total, uint64_t received) PURE;
  // The downloader tries again by itself.
  STDMETHOD(OnOneTryFailed)(DWORD id, TransferResult result, IZQData* info) PURE;
  STDMETHOD(OnComplete)(DWORD id, TransferResult result, IZQData* info) PURE;
};
DECLARE_IID(IZQVrxDownloaderSink, "E38A64C9-1F02-47BD-9D53-7A6B0C25F941");

struct IZQVrxDownloader : IUnknown {
  // Goes on after whatever the working file holds already.
  STDMETHOD(Start)
  (LPCWSTR workingFile, IZQData* request, IZQVrxDownloaderSink* sink, DWORD* id) PURE;
  STDMETHOD(Stop)(DWORD id) PURE;
};
DECLARE_IID(IZQVrxDownloader, "1454A9C0-E5C2-4150-ADC8-3F6C89705D77");
