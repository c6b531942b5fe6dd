/*
 * Revokes a file through whichever menu its message has, that of the card or that of the picture
 * object. The outcome is read from the list of revokes, which grows when the choice leads to a
 * request.
 */
#include "devhost/app/revoking.h"

#include "devhost/app/message_card.h"
#include "devhost/app/pictures.h"
#include "devhost/libs/loop.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/revokes.h"

namespace devhost {
namespace {

// The card of another member's picture has no menu; the picture object has.
bool ChooseRevoke(const SharedFile& file) {
  if (const MessageCard card = CardOf(file); card.IsShown()) {
    return card.ChooseFromMenu(L"GroupFileShare_Revoke");
  }
  const RichPicture& picture = The<RichPictures>().Add(DescribePicture(file));
  if (!picture.Ask(PictureAction::AskState).GetBool("bIsCanBeRevoked")) return false;
  picture.Send(PictureAction::Revoke);
  return true;
}

}  // namespace

RevokeOutcome RevokeFromMenu(const SharedFile& file) {
  const std::vector<Revoke>& revokes = The<Revokes>().all;
  // A new revoke will stand at this index, so the size is taken before the menu is used.
  const size_t index = revokes.size();
  const auto user = The<Dialogs>().onBox;
  The<Dialogs>().AnswerBoxes(IDYES);
  const bool offered = ChooseRevoke(file);
  // The earlier box handler comes back as soon as the choice is made, so that later boxes are not
  // answered with yes.
  The<Dialogs>().onBox = user;
  if (!offered) return RevokeOutcome::NotOffered;
  if (revokes.size() == index) return RevokeOutcome::Failed;

  The<Loop>().RunUntil([&] { return revokes[index].result.has_value(); });
  The<Loop>().RunUntilIdle();
  // A revoke still without a result compares unequal to Done, and so counts as Failed.
  const bool done = revokes[index].result == RevokeMessage::Result::Done;
  return done ? RevokeOutcome::Done : RevokeOutcome::Failed;
}

}  // namespace devhost
