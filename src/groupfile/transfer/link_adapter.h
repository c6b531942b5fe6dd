// Turns the server's encoded "download this group file" action into a plain one with its link.
#pragma once

#include "frame/hostsdk/component.h"
#include "frame/hostsdk/server_action_sink.h"

class DownloadGroupShareFileAdapter : public ExtensionProvider {
 public:
  DownloadGroupShareFileAdapter();

  STDMETHODIMP GetExtension(REFGUID point, LPARAM, LPARAM, IUnknown** sink) override;

 private:
  HRESULT OnAction(const GUID* source, const Bag& parameters, const GUID* action, void* context,
                   IZQBuffer* message);

  SinkPtr<CServerConfigurableActionExt> m_actionSink;
};
