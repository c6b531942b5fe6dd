// Picture objects for the messages of the group's chat.
#pragma once

#include "devhost/app/message_card.h"
#include "devhost/services/pictures/rich_pictures.h"

namespace devhost {

// The creation bag of an object for a file that is in the group's space.
Bag DescribePicture(const SharedFile& file);

// A message that both the plain control and a picture object show.
struct PictureMessage {
  // False when the picture object hears of no further end of a transfer.
  bool AwaitOutcome() const;

  MessageCard card;
  const RichPicture& picture;
};

// Both open the chat. The second starts to upload the file, and gives nothing when that is refused.
PictureMessage ShowPicture(const SharedFile& file);
std::optional<PictureMessage> UploadPicture(const std::filesystem::path& file);

// The part of a picture card that takes the click; null when the message shows no such card.
Element* PictureCard(const Message& message);
// The path of the image that the card shows.
CZQStringW ThumbnailOf(const Element& card);

}  // namespace devhost
