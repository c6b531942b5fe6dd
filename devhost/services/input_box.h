// The chats' input boxes: what the user has put there, and sending it.
#pragma once

#include <set>

#include "devhost/services/chats.h"
#include "host/chat_frame.h"

namespace devhost {

// A text or a file.
struct InputItem {
  CZQStringW text = {};
  CZQStringW path = {};
  bool asDocument = false;

  friend bool operator==(const InputItem&, const InputItem&) = default;
};

class HOST_API InputBox : public Service<IZQGroupMuteService> {
 public:
  using Content = std::vector<InputItem>;

  // What becomes of the files is up to the chat-frame extensions.
  static void Drop(const std::vector<std::filesystem::path>& files, ChatId chat = kGroupChat);

  Content& Of(ChatId chat = kGroupChat) { return m_boxes[chat]; }
  // Empties the box and sends what the extensions leave of it, unless they cancel the send. They
  // hear that it was sent once `roundTripMs` have passed.
  void Send(ChatId chat = kGroupChat);

  uint64_t roundTripMs = 50;
  std::vector<Content> sent;
  std::set<DWORD> mutedGroups;
  std::set<DWORD> mutedMembers;

  STDMETHODIMP IsGroupMuted(DWORD groupUin, BOOL* muted) override;
  STDMETHODIMP IsMemberMuted(DWORD, DWORD memberUin, BOOL* muted) override;

 private:
  std::map<ChatId, Content> m_boxes;
};

}  // namespace devhost
