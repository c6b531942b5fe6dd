// A group file's control in a chat, as a user reads and clicks it.
#pragma once

#include "devhost/services/messages.h"

namespace devhost {

// Without a control, or once that is destroyed, everything reads as empty and no click works.
class MessageCard {
 public:
  explicit MessageCard(Element* control = nullptr);
  explicit MessageCard(const Message* message)
      : MessageCard(message ? message->Control() : nullptr) {}

  // False also for another member's picture, which has a card of another kind.
  bool IsShown() const { return Part(L"file_info_area") != nullptr; }

  CZQStringW Name() const;
  CZQStringW Size() const;  // In brackets.
  CZQStringW State() const;
  int Percent() const;
  std::vector<CZQStringW> Links() const;
  // All of these on one line.
  CZQStringW Line() const;

  // These take the key of a text. Each is false where the user does not find it.
  bool Says(LPCWSTR stateKey) const;
  bool Offers(LPCWSTR linkKey) const;
  bool Click(LPCWSTR linkKey) const;
  // Right-clicks the file, and chooses an entry or else dismisses the menu.
  bool ChooseFromMenu(LPCWSTR entryKey) const;

 private:
  Element* Part(LPCWSTR name) const;
  Element* Link(LPCWSTR key) const;

  CComPtr<IYKElement> m_control;
};

// The card of the file's message in its group's chat, which is opened if need be.
MessageCard CardOf(const SharedFile& file);

}  // namespace devhost
