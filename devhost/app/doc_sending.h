// Sending a file as an online document, and reading its bubble.
#pragma once

#include "devhost/services/chats.h"

namespace devhost {

// The bubble of the newest document message; null when there is none.
Element* NewestBubble();
// What its visible state label says.
CZQStringW StateOf(const Element& bubble);
// Runs until the newest bubble no longer says that it is sending. Null if there is no bubble.
Element* AwaitBubble(const std::function<void(const Element&)>& watch = {});

// Hands the file to the plug-in, in the group's chat.
HRESULT RequestDocumentMessage(const std::filesystem::path& file);
// Also shows the bubble's states as they pass. Returns the link that the other members received.
CZQStringW SendDocumentAndShow(const std::filesystem::path& file);

}  // namespace devhost
