// The messages of the chats, and their frames, which the plug-in fills. A group's chat shows a
// message for each file that has been announced in the group's space.
#pragma once

#include <list>

#include "devhost/services/chats.h"
#include "devhost/services/transfer/group_space.h"
#include "host/message_data.h"
#include "host/msg_pack.h"

namespace devhost {

struct Message {
  CComPtr<IZQMsgPack> Pack() const { return data.GetInterface<IZQMsgPack>("iMsgPack"); }
  // What the plug-in has put into the frame; null while there is nothing.
  Element* Control() const {
    const Element* shown = Element::From(frame);
    return shown && !shown->Children().empty() ? shown->Children().front() : nullptr;
  }

  ChatId chat;
  Bag data;  // "DataMsg"
  DWORD random = 0;
  Bag behaviour = {};  // As the plug-in wrote the message.
  // The server's form of a file's message, and the file's id. An upload's message has neither until
  // the server has confirmed it.
  Bag file = {};
  CZQStringW fileId = {};
  CComPtr<IYKElement> frame = {};  // Null while the chat is closed.
};

class HOST_API Messages : public Service<IZQMsgDataService> {
 public:
  Messages();
  ~Messages() override;

  // The server's form of the message about a file.
  static Bag Describe(const SharedFile& file);
  // A file's message arrives, in that form unless another is given.
  Message& Receive(const SharedFile& file, Bag form = {});
  // A message that the plug-in has built.
  Message& Write(ChatId chat, const Bag& data, const Bag& behaviour);

  // Both give null when there is none.
  Message* Find(const SharedFile& file);
  Message* WithRandom(DWORD random);

  // Each shows the message once more, in a window of its own, and gives that frame's control.
  static Element* ShowInViewer(const Message& message);
  static Element* ShowInCombined(const Message& message);

  // The server confirms the message of the user's own upload. It does so by itself when the file is
  // announced, unless `holdConfirmations` is set.
  void Confirm(const SharedFile& file);
  bool holdConfirmations = false;

  // The chat's window has come or is about to go. Closing forgets the chat's messages.
  void OnChatOpened(ChatId chat);
  void OnChatClosing(ChatId chat);
  // Takes back the messages whose files have left the space.
  void RemoveRevoked();

  std::list<Message> all;  // Oldest first.

  void Stop() override;

  STDMETHODIMP WriteMsg(LPCWSTR sessionKind, IZQData* message, IZQData* behaviour, LPARAM) override;
  STDMETHODIMP RouteData(LPCWSTR route, IZQData* input, IZQData* output) override;

 private:
  Message& Keep(Message message);
  void OnAnnounced(const SharedFile& file);
  void RemoveIf(const std::function<bool(const Message&)>& matches);
};

}  // namespace devhost
