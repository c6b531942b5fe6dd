// Decides whether downloads go to the external download program, and offers to install it.
#pragma once

#include "downloads/assistant/downloader_wrapper.h"
#include "frame/hostsdk/sinks.h"
#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/listeners.h"
#include "host/download_assistant.h"

class CDownloadAssistantMgr : public CComObjectRoot,
                              public IDownloadAssistantMgr,
                              public IDispatchImpl<IZQComponent>,
                              public IProvideClassInfoImpl {
 public:
  COM_MAP(IDownloadAssistantMgr, IZQComponent, IDispatch, IProvideClassInfo);

  CDownloadAssistantMgr();

  STDMETHODIMP Init() override { return S_OK; }
  STDMETHODIMP UnInit() override;
  STDMETHODIMP GetExtension(REFGUID, LPARAM, LPARAM, IUnknown**) override { return E_NOTIMPL; }

  STDMETHODIMP StartDownload(LPCWSTR url, LPCWSTR) override;
  STDMETHODIMP StartDownloadBT(LPCWSTR path, IZQData* request) override;
  STDMETHODIMP StartDownloadByJson(LPCWSTR json, LPCWSTR) override;
  STDMETHODIMP CanDownloadFile(LPCWSTR path, BOOL* can, IZQData* request) override;
  STDMETHODIMP IsUsable(LPCWSTR url, int, BOOL* usable) override;
  STDMETHODIMP GetUnCompletedTaskCount(UINT*) override { return S_OK; }
  STDMETHODIMP SetClientState(AssistantClientState) override { return S_OK; }
  STDMETHODIMP ReservedA(LPARAM) override { return S_OK; }
  STDMETHODIMP ReservedB(LPARAM) override { return S_OK; }
  STDMETHODIMP OnLoginOk() override;
  STDMETHODIMP ShowDownloadAssistant(BOOL offerInstall) override;
  STDMETHODIMP HasUnCompletedTasks(BOOL* has) override;

 private:
  enum TimerId : UINT { kTipsTimerId = 0, kInstallTimerId = 1 };

  bool CanTakeDownloads() const;
  bool HasTasks() const;
  HRESULT HandOver(bool allowed, LPCWSTR download) const;
  void ShowProgram() const;

  void OnInstallFinish(LPCWSTR moduleName);
  void OnInstallTimer();
  void OnTipsTimer();
  void ShowUnCompleteTaskTips(UINT count);
  void OnTipsLink();
  void OnTipsClosed() const;

  CComPtr<IDownloadTaskTips> m_spTips;
  CDownloaderWrapper m_downloader;
  bool m_bAssistantUsed = false;
  bool m_bTipsShown = false;
  CYKEventListenerHelper m_tipsEvents;
  Timer m_tipsTimer{kTipsTimerId, this, &CDownloadAssistantMgr::OnTipsTimer};
  Timer m_installTimer{kInstallTimerId, this, &CDownloadAssistantMgr::OnInstallTimer};
  SinkPtr<CClickInstEvt> m_installSink;
};
