// Chat windows: opening and closing them, their events, and what the plug-in tells the user there.
#pragma once

#include "devhost/host.h"
#include "devhost/ui/element.h"
#include "host/chat.h"

namespace devhost {

struct ChatId {
  DWORD uin;
  ChatType type;

  friend auto operator<=>(const ChatId&, const ChatId&) = default;
};

inline constexpr ChatId kGroupChat = {kGroupUin, ChatType::Group};

class HOST_API Chats : public Service<> {
 public:
  Chats();

  // The window holds the frame "ChatView", and that the message list "ShowMsgRichEdit".
  Element& Open(ChatId chat = kGroupChat);
  // Null unless the chat is open.
  Element* Window(ChatId chat = kGroupChat) const;
  // Asks the chat-frame extensions, which may ask the user.
  static bool CanClose(ChatId chat = kGroupChat);
  // Without asking.
  void Close(ChatId chat = kGroupChat);

  // To the chat-frame extensions, with the chat's type in `data`.
  void RaiseEvent(ChatId chat, ChatEvent event, Bag data = {});
  // To those who listen to the chats' frames.
  static void RaiseFrameEvent(ChatId chat, ChatEvent event);

  std::vector<std::pair<ChatId, ChatEvent>> events;
  std::vector<CZQStringW> tips;
  std::vector<DWORD> deletedTips;  // By their "nBlueBarID".
  // The transfer errors that the host would show.
  std::vector<CZQStringW> errors;

  void Stop() override;

 private:
  std::map<ChatId, CComPtr<IYKElement>> m_windows;
};

}  // namespace devhost
