// The chats' connections, and the other side of each, which unpacks what it is sent.
#pragma once

#include "devhost/services/chats.h"
#include "host/chat_session.h"

namespace devhost {

struct DeliveredMessage {
  ChatId chat;
  Bag head;
  CZQStringW xml;
};

class HOST_API ChatSessions : public Service<ITempSessionService, ITempSessionKeyService> {
 public:
  ChatSessions();

  std::vector<DeliveredMessage> delivered;

  STDMETHODIMP GetTempSession(IZQData* peer, IZQMsgSession** session) override;
  STDMETHODIMP RequestKey(DWORD peerUin, int sessionKind, IZQCallback* callback) override;

 private:
  class Session;
  template <class Interface, ChatType Type>
  class Directory;

  int Deliver(ChatId chat, IZQMsgPack* pack, const std::string& key);

  const std::string m_tempSessionKey;
  std::vector<CComPtr<IUnknown>> m_directories;
};

}  // namespace devhost
