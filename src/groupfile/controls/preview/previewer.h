// The window of a group file's preview. It shows one of three faces: loading, the page, an error.
#pragma once

#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/custom_window.h"
#include "groupfile/controls/preview/script_bridge.h"

// "iState" in the window's bags.
enum class PreviewState : int { Loading = 1 };

struct IGroupSharePreViewer : IYKStandardWin {
  // Shows the window, loading. "strPreviewUrl" and "strDns" name the page, if it is known yet;
  // "fetchData" is the request that a retry repeats.
  STDMETHOD(SetPreviewUrl)(IZQData* data) PURE;
  STDMETHOD(SetLoadingTimer)(BOOL showPage, BOOL showError, BOOL loading) PURE;
  STDMETHOD(ShowFileDeleted)() PURE;
};
DECLARE_IID(IGroupSharePreViewer, "5235C57A-1DDD-4E4E-A9C2-A14231AB81DC");

class CGroupSharePreViewer : public TYKCustomStandardWin<IGroupSharePreViewer> {
 public:
  STDMETHODIMP Create(IYKElement* parent, IZQData* data) override;
  STDMETHODIMP Destroy() override;
  STDMETHODIMP CloseWin(int* result) override;
  STDMETHODIMP OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b,
                         LPARAM c) override;

  STDMETHODIMP SetPreviewUrl(IZQData* data) override;
  STDMETHODIMP SetLoadingTimer(BOOL showPage, BOOL showError, BOOL loading) override;
  STDMETHODIMP ShowFileDeleted() override;

 private:
  static constexpr UINT kLoadingTimerId = 101;

  // previewer_layout.cpp
  HRESULT Build(IYKElement* parent, const Bag& data);
  void InitErrorFrame();
  void InitLoadingFrame();
  void CreateWebElement();

  // previewer.cpp
  void InitWebKitCtrl(const Bag& data);
  void KeepFetchData(const Bag& data);
  bool NavigateTo(const Bag& data);
  void SetLoginCookies(const CZQStringW& dns);

  void ShowLoading() { SetLoadingTimer(FALSE, FALSE, TRUE); }
  void ShowError() { SetLoadingTimer(FALSE, TRUE, FALSE); }
  void ShowErrorText(LPCWSTR detailKey);
  void ShowFinalError(LPCWSTR detailKey);
  void Dismiss();

  HRESULT HandleNotifyComplete(IYKElement*, DISPPARAMS* params);
  void OnNavigateError();
  void OnRetryLinkClick();
  void OnLoadingTimeout();
  HRESULT OnCloseClick(IYKElement* sender);
  void OnKeyMessage(const YKKeyMessage& message);

  CZQStringW m_strUrl;
  Bag m_pFetchData;
  CComPtr<IYKWebElement> m_spWeb;
  CComPtr<IYKBox> m_spErrorFrame;
  CComPtr<IYKLinkButton> m_spLinkStatic;
  CComPtr<IYKLabel> m_spDetail;
  CComPtr<IYKBox> m_spLoadingFrame;
  CAppWebCtrlJSEventHelper m_scriptBridge;
  CYKEventListenerHelper m_events;
  Timer m_loadingTimer{kLoadingTimerId, this, &CGroupSharePreViewer::OnLoadingTimeout};
};
