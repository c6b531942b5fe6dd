// Replying to a message, selecting it and deleting it. The requests are only kept.
#pragma once

#include "devhost/host.h"
#include "host/bag.h"
#include "host/chat_commands.h"

namespace devhost {

class HOST_API ChatCommands : public Service<IWBChatCommands, IChatWindowService> {
 public:
  ChatCommands();

  std::vector<POINT> replies;  // Where in the chat's window each was asked for.
  std::vector<CZQStringW> menuEntriesRun;

  STDMETHODIMP RunCommand(DWORD command, IZQData* data) override;
  // The window of the group's chat.
  STDMETHODIMP GetCurrentFrame(IYKFrame** frame) override;
};

}  // namespace devhost
