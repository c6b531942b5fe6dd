// Says whether a group file can be previewed, fetches its preview key, and owns the one window.
#pragma once

#include "frame/hostsdk/component.h"
#include "frame/hostsdk/timer.h"
#include "groupfile/controls/preview/preview_protocol.h"
#include "groupfile/controls/preview/previewer.h"
#include "host/http_client.h"
#include "host/previewer.h"

class CGroupFilePreviewerMgr : public ExtensionProvider,
                               public IGroupFilePreviewerMgr,
                               private CZQHttpDownloadSink {
 public:
  COM_MAP(IGroupFilePreviewerMgr, EXTENSION_PROVIDER_INTERFACES);

  CGroupFilePreviewerMgr();

  STDMETHODIMP OpenPreview(UINT_PTR, IZQData* request) override;
  STDMETHODIMP_(BOOL) LoadPreviewConfig(LPCWSTR fileName, DWORD fileSize) override;
  STDMETHODIMP_(BOOL) SetOwnerValue(BOOL viewerClosed) override;

 private:
  static constexpr UINT kCgiTimerId = 101;

  HRESULT StartFetchFileListCgi(const Bag& request);
  std::optional<DWORD> AddSkey2Cookie();
  bool SendRequest(const Bag& request);
  bool ShowLoading(const Bag& request);
  bool CreatePreviewWindow(const Bag& content);

  void OnComplete(CHttpClient* client, DWORD error) override;
  void OnDownloadComplete(const CHttpClient* client, DWORD error);
  void ReadReply(const CZQStringW& reply);
  void ShowPage(const PreviewTicket& ticket);
  void OnCgiTimeout();
  void ShowError();
  void ShowFileDeleted(LPCWSTR logTag);

  CComPtr<IGroupSharePreViewer> m_spViewer;
  CHttpClient m_oHttpCgiDownload;
  PreviewFileType m_nFileType = PreviewFileType::Unknown;
  CZQStringW m_strSource;
  bool m_bViewerClosed = false;
  Timer m_cgiTimer{kCgiTimerId, this, &CGroupFilePreviewerMgr::OnCgiTimeout};
};
