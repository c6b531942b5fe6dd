#include "devhost/services/popup_tips.h"

#include "devhost/libs/faults.h"
#include "devhost/ui/desktop.h"

namespace devhost {
namespace {

struct MessageRelay : Listener<IYKMessageListener> {
  explicit MessageRelay(IZQPopupTipSink* target) : sink(target) {}

  STDMETHODIMP OnMessage(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b, LPARAM,
                         LPARAM) override {
    return sink->OnMessage(element, a, b, message);
  }

  const CComPtr<IZQPopupTipSink> sink;
};

}  // namespace

STDMETHODIMP PopupTips::ShowTip(IZQPopupTipSink* sink, LPARAM, LPCWSTR, LPARAM, LPARAM, BOOL) {
  if (!sink || Fails("tip.show")) return E_FAIL;
  const auto window = Query<IYKStandardWin>(The<Desktop>().NewElement(L"window"));
  window->Create(nullptr, nullptr);
  window->SetName(kWindowName);
  Query<IYKMessageSupporter>(window)->AddMessageListener(Make<MessageRelay>(sink));
  sink->OnInitUpdate(window);
  return window->Show(SW_SHOW);
}

STDMETHODIMP PopupTips::CloseTip(IYKWin* window, BOOL) {
  return window ? window->CloseWin(nullptr) : E_POINTER;
}

}  // namespace devhost
