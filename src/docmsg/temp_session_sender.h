// Sends one message into a temporary session, which first needs the peer's key.
#pragma once

#include "frame/hostsdk/sinks.h"
#include "host/chat_session.h"

class TempSessionDocsMsgSender {
 public:
  TempSessionDocsMsgSender(DWORD dwToUin, IZQMsgPack* pack);

  // After S_OK, `replySink` hears how it ended. Its handler may destroy this sender.
  HRESULT Send(IZQSessionSendSink* replySink);

 private:
  CComPtr<IZQMsgSession> Session() const;
  HRESULT OnCallback(UINT_PTR result, IZQData* data);

  const DWORD m_dwToUin;
  const CComPtr<IZQMsgPack> m_pMsgPack;
  CComPtr<IZQSessionSendSink> m_pReplySink;
  SinkPtr<CZQCallback> m_keySink;
};
