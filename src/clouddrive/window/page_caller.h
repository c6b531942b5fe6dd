// The window's calls into its page. Upload and hash events never interrupt another call: they wait
// their turn, and are offered again until the page takes them.
#pragma once

#include <deque>

#include "clouddrive/sdk/transfer_interfaces.h"
#include "clouddrive/shared/page_call.h"

// The page may call the bridge, or close its window, inside any of these.
class PageCaller {
 public:
  void SetWebControl(IYKWebControl* web) { m_pWebCtrl = web; }

  // At once, also inside another call.
  HRESULT Call(LPCWSTR function, const std::vector<CZQStringW>& arguments = {},
               VARIANT* answer = nullptr);
  // The same; when it succeeds, the oldest waiting event follows.
  HRESULT CallAndFlush(LPCWSTR function, const std::vector<CZQStringW>& arguments,
                       VARIANT* answer = nullptr);

  void CallJavaScript(VrxEvent type, const CZQStringW& json);
  void CallOldestEvent();

 private:
  struct Event {
    VrxEvent type;
    CZQStringW json;
  };

  void InternalCallJavaScript(const Event& event);

  CComPtr<IYKWebControl> m_pWebCtrl;
  std::deque<Event> m_lstJsEvents;
  bool m_bCallingJs = false;
};
