// The two ways in which a link reaches the extensions: on a data route, and as a server's action.
#pragma once

#include <deque>

#include "devhost/services/chats.h"
#include "host/message_data.h"
#include "host/server_action.h"

namespace devhost {

class HOST_API DataRoutes : public Service<> {
 public:
  struct Routed {
    CZQStringW route;
    Bag input;
  };

  // The user clicks a link of that kind in a chat.
  void ClickLink(REFGUID kind, LPCWSTR url, ChatId chat = kGroupChat);
  // Gives the data to the first route filter. Each passes it on to the next, or ends its way; one
  // that fails is passed over.
  HRESULT Route(LPCWSTR route, const Bag& input, const Bag& output = {});
  HRESULT PassOn(LPCWSTR route, const Bag& input, const Bag& output);

  // What has come past the last filter, to the host's own handling.
  std::vector<Routed> arrived;

 private:
  std::deque<CComPtr<IZQDataRouteFilterExt>> m_filtersLeft;
};

class HOST_API ServerActions : public Service<> {
 public:
  ServerActions();

  // The server tells the client to download what the link names.
  void PushLink(const CZQStringW& url, DWORD groupCode = kGroupCode);
};

// The link to a group file, as the server writes it.
HOST_API CZQStringW MakeGroupFileLink(CZQStringW remotePath, const CZQStringW& fileName);

}  // namespace devhost
