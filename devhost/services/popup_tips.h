// The popup-tip service: each tip is a window of the desktop, named "PopupTip".
#pragma once

#include "devhost/host.h"
#include "host/popup_tip.h"

namespace devhost {

class HOST_API PopupTips : public Service<IZQPopupTipService> {
 public:
  static constexpr wchar_t kWindowName[] = L"PopupTip";

  STDMETHODIMP ShowTip(IZQPopupTipSink* sink, LPARAM, LPCWSTR, LPARAM, LPARAM, BOOL) override;
  STDMETHODIMP CloseTip(IYKWin* window, BOOL) override;
};

}  // namespace devhost
