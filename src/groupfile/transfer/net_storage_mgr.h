// Hashes and uploads files for other components of the host, and relays the events to them.
#pragma once

#include <map>

#include "frame/hostsdk/component.h"
#include "frame/hostsdk/sink.h"
#include "groupfile/transfer/upload_handler.h"
#include "host/net_storage.h"

struct CNetStorageExt : Sink<INetStorageExt> {
  SINK_EVENT(ScanFile, 3);
  SINK_EVENT(StopScanFile, 3);
  SINK_EVENT(UploadFile, 3);
  SINK_EVENT(StopUploadFile, 3);
};

struct CNetStorageEvent : Sink<INetStorageEvent> {
  SINK_EVENT(OnScanProgress, 3);
  SINK_EVENT(OnScanEnd, 3);
  SINK_EVENT(OnUploadProgress, 3);
  SINK_EVENT(OnUploadEnd, 3);
};

class CNetStorageMgr : public ExtensionProvider {
 public:
  CNetStorageMgr();
  ~CNetStorageMgr() override;

  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;

 private:
  struct NetStorageTaskEntry {
    UploadTaskPtr task;
    GUID guidAppId;
    CZQStringW bsMivoFSPath;  // As the caller gave it.
    DWORD count;              // Of the ends and stops that are still to come.
  };
  using Event = decltype(&INetStorageEvent::OnScanEnd);

  HRESULT ScanFile(LPCWSTR path, const Bag& parameters, const Bag& result);
  HRESULT StopScanFile(LPCWSTR path);
  HRESULT UploadFile(LPCWSTR path, const Bag& parameters, const Bag& result);
  void StopUploadFile(LPCWSTR path);

  HRESULT OnScanProgress(int64_t localId, LPCWSTR localPath, const Bag& data);
  HRESULT OnScanEnd(int64_t localId, LPCWSTR localPath, const Bag& data);
  HRESULT OnUploadProgress(int64_t localId, LPCWSTR localPath, const Bag& data);
  HRESULT OnUploadEnd(int64_t localId, LPCWSTR localPath, const Bag& data);
  HRESULT Relay(std::wstring_view name, Event event, int64_t localId, const CZQStringW& localPath,
                const Bag& data);
  void CountDown(const CZQStringW& localPath);

  std::map<CZQStringW, NetStorageTaskEntry> m_mapUploadTask;  // By local path.
  const CComPtr<IUploadHandler> m_uploadHandler = CreateUploadHandler();
  SinkPtr<CNetStorageExt> m_extensionSink;
  SinkPtr<CNetStorageEvent> m_eventSink;
};
