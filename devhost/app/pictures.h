// Picture objects for the messages of the group's chat.
#pragma once

#include "devhost/services/messages.h"
#include "devhost/services/pictures/rich_pictures.h"

namespace devhost {

// The creation bag of an object for a file that is in the group's space.
Bag DescribePicture(const SharedFile& file);
// The same for the user's own upload, from its NewTask event. Null until its message is written.
Bag DescribeUploadPicture(const Bag& task);

// The part of a picture card that takes the click; null when the message shows no such card.
Element* PictureCard(const Message& message);
// The path of the image that the card shows.
CZQStringW ThumbnailOf(const Element& card);

}  // namespace devhost
