// Hears of the host's links, downloads, login and exit, and hands each to the assistant's manager.
#pragma once

#include "frame/hostsdk/component.h"
#include "frame/hostsdk/exit_flow_sink.h"
#include "frame/hostsdk/sinks.h"
#include "frame/hostsdk/timer.h"
#include "host/download_assistant.h"

struct CZQPostLoginFlowExt : Sink<IZQPostLoginFlowExt> {
  SINK_EVENT(OnFinalLoginOK, 0);
};

struct CUserDownloadExt : Sink<IUserDownloadExt> {
  SINK_EVENT(DownloadByUrl, 2);
  SINK_EVENT(DownloadFile, 3);
  SINK_EVENT(IsDownloadLinkToRich, 3);
};

class CDownloadAssistantExt : public ExtensionProvider, public IDownloadAssistantExt {
 public:
  COM_MAP(EXTENSION_PROVIDER_INTERFACES, IDownloadAssistantExt);

  STDMETHODIMP Init() override;
  STDMETHODIMP UnInit() override;
  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;

 private:
  static constexpr UINT kLoginTimerId = 1001;

  void OnFinalLoginOK();
  HRESULT OnTimer(UINT id);
  HRESULT OnAppActive(DWORD, IZQData*, BOOL* handled);
  HRESULT OnExitBeforeHideUI();
  HRESULT OnContactIMStatusEvt(ContactEventKind kind, DWORD uin, IZQData* data);
  HRESULT DownloadByUrl(LPCWSTR url, BOOL* handled);
  HRESULT DownloadFile(LPCWSTR path, BOOL* handled, IZQData* request);
  HRESULT IsDownloadLinkToRich(LPCWSTR url, int frameType, BOOL* isDownload);
  HRESULT OnRouteData(LPCWSTR route, IZQData* input, IZQData* output);

  Timer m_loginTimer{kLoginTimerId, this, &CDownloadAssistantExt::OnTimer};
  SinkPtr<CZQPostLoginFlowExt> m_loginSink;
  SinkPtr<CUserDownloadExt> m_downloadSink;
  SinkPtr<CWBExitFlowExt> m_exitSink;
  SinkPtr<CZQDataRouteFilterExt> m_routeSink;
  SinkPtr<CAppLogicExt> m_appSink;
  SinkPtr<CZQContactIMStatusEvtExt> m_statusSink;
};
