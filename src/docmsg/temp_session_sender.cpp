#include "docmsg/temp_session_sender.h"

namespace {

constexpr int kDefaultSessionKind = 10;
constexpr int kSenderFailed = -100;

}  // namespace

TempSessionDocsMsgSender::TempSessionDocsMsgSender(DWORD dwToUin, IZQMsgPack* pack)
    : m_dwToUin(dwToUin), m_pMsgPack(pack) {
  m_keySink.Bind<&IZQCallback::OnCallback>(this, &TempSessionDocsMsgSender::OnCallback);
}

HRESULT TempSessionDocsMsgSender::Send(IZQSessionSendSink* replySink) {
  m_pReplySink = replySink;
  const auto session = Session();
  const auto keys = GetHostService<ITempSessionKeyService>();
  int kind = kDefaultSessionKind;
  const bool asked = replySink && session && SUCCEEDED(session->GetSessionKind(&kind)) && keys &&
                     SUCCEEDED(keys->RequestKey(m_dwToUin, kind, m_keySink));
  return asked ? S_OK : E_FAIL;
}

CComPtr<IZQMsgSession> TempSessionDocsMsgSender::Session() const {
  CComPtr<IZQMsgSession> session;
  if (const auto service = GetHostService<ITempSessionService>()) {
    service->GetTempSession(Bag::Create().Set("dwToUin", m_dwToUin), session.Put());
  }
  return session;
}

HRESULT TempSessionDocsMsgSender::OnCallback(UINT_PTR result, IZQData* data) {
  // Copies, since a reply ends this sender.
  const auto pack = m_pMsgPack;
  const auto replySink = m_pReplySink;
  if (const auto session = static_cast<int>(result) == kSessionSuccess ? Session() : nullptr) {
    const Buffer key = Buffer::Create(Bag(data).GetBytes("bufDigitalKey"));
    if (SUCCEEDED(session->SendMsg(pack, key, replySink, 0))) return S_OK;
  }
  replySink->OnSendMsgReply(kSenderFailed, pack, 0);
  return S_FALSE;
}
