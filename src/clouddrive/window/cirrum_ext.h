// The cloud drive's place in the host: its entry in the app box, and its one window.
#pragma once

#include "clouddrive/window/cirrum_app_win.h"
#include "frame/hostsdk/component.h"
#include "frame/hostsdk/sinks.h"
#include "host/cloud_drive.h"

struct CNubiletExt : Sink<INubiletExt> {
  SINK_EVENT(UploadFile, 3);
  SINK_EVENT(UploadGroupFile, 3);
  SINK_EVENT(ExploreFile, 3);
  SINK_EVENT(ExploreGroupFile, 3);
  SINK_EVENT(OnEvent, 2);
};

class CCirrumExt : public ExtensionProvider {
 public:
  CCirrumExt();

  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;

 private:
  struct Area;

  HRESULT GetEntityInfo(REFGUID app, IZQData** info);
  HRESULT OnActiveApp(REFGUID app);
  HRESULT OnAppActive();

  HRESULT UploadFile(LPCWSTR path);
  HRESULT UploadGroupFile(LPCWSTR path);
  HRESULT ExploreFile(LPCWSTR directory);
  HRESULT ExploreGroupFile(LPCWSTR directory);
  HRESULT OnEvent(NubiletEvent event, IZQData* data);

  HRESULT Upload(LPCWSTR path, const Area& area);
  HRESULT Explore(LPCWSTR directory, const Area& area);

  // The open window, else a new one on the page of that resource text. Null when that fails.
  CComPtr<ICirrumAppWin> OpenWindow(LPCWSTR urlKey, CFmtString properties = {});
  bool CreateCirrumAppWin(const CZQStringW& url);
  void OnWindowDestroyed();

  static const Area kOwnFiles;
  static const Area kGroupFiles;

  CComPtr<ICirrumAppWin> m_pAppWin;
  CYKEventListenerHelper m_listeners;
  SinkPtr<CZQTrellinEntityExt> m_entitySink;
  SinkPtr<CNubiletExt> m_cloudSink;
  SinkPtr<CAppLogicExt> m_appLogicSink;
};
