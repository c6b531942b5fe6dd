// Draws the body of the pop tips that the server pushes for the plug-in.
#pragma once

#include "frame/hostsdk/component.h"
#include "frame/hostsdk/sink.h"
#include "host/server_tip.h"

struct CZQGBKPopTipEvtExt : Sink<IZQGBKPopTipEvtExt> {
  SINK_EVENT(OnGetSpecialUI, 2);
  SINK_EVENT(OnMessageEvent, 4);
};

class CStashbayExt4GBKTip : public ExtensionProvider {
 public:
  CStashbayExt4GBKTip();

  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;

 private:
  HRESULT OnGetSpecialUI(IYKElement* tipWindow, const Bag& tip);
  HRESULT OnMessageEvent(const Bag& tip, DWORD flags, LPARAM, BOOL* passOn);

  SinkPtr<CZQGBKPopTipEvtExt> m_tipSink;
};
