// The hash service, the uploader and the downloader.
#pragma once

#include "devhost/services/transfer/jobs.h"
#include "host/transfer_services.h"

namespace devhost {

// It gives all three hashes, whatever the kinds. Those are in `started`, as "kinds".
class HOST_API Hasher : public Service<IZQHashCalc>, public Jobs {
 public:
  void Stop() override { CancelAll(); }

  STDMETHODIMP Start(LPCWSTR path, DWORD kinds, IZQHashCalcSink* sink, DWORD* cookie,
                     LPARAM context) override;
  STDMETHODIMP Stop(DWORD cookie, BOOL) override { return Cancel(cookie); }
};

// It sends nothing that the store holds already, be it the whole file or its beginning.
class HOST_API Uploader : public Service<IZQVrxUploader>, public Jobs {
 public:
  Uploader() { rate = Host::Current().Options().rate; }

  void Stop() override { CancelAll(); }

  STDMETHODIMP SendFile(LPCWSTR path, IZQData* request, IZQVrxUploaderSink* sink,
                        DWORD* id) override;
  STDMETHODIMP Stop(DWORD id) override { return Cancel(id); }
};

// It appends to the working file, and trusts what that holds.
class HOST_API Downloader : public Service<IZQVrxDownloader>, public Jobs {
 public:
  Downloader() { rate = Host::Current().Options().rate; }

  void Stop() override { CancelAll(); }

  STDMETHODIMP Start(LPCWSTR workingFile, IZQData* request, IZQVrxDownloaderSink* sink,
                     DWORD* id) override;
  STDMETHODIMP Stop(DWORD id) override { return Cancel(id); }
};

}  // namespace devhost
