/*
 * Steps for pictures and archive previews. The picture step uploads a photo as Alice, then as Bob
 * clicks its card and checks what the viewer opens. The preview step clicks the preview link of a
 * shared archive and retries while the window shows an error. Nearly every check waits in the loop
 * first, because cards, thumbnails and pages arrive some time after the request.
 */
#include "devhost/app/console.h"
#include "devhost/app/files.h"
#include "devhost/app/pictures.h"
#include "devhost/app/previews.h"
#include "devhost/app/tour.h"
#include "devhost/libs/loop.h"
#include "devhost/services/picture_viewer.h"

namespace devhost {
namespace {

// The plug-in gives the service little time, which a slow machine may overrun.
constexpr int kPreviewTries = 5;

void UploadAsPicture(const std::filesystem::path& photo) {
  const auto message = UploadPicture(photo);
  // The order of the tests matters: without a message there is nothing to wait for, and back()
  // needs the outcome that the wait has brought.
  Require(message && message->AwaitOutcome() && message->picture.outcomes.back().code == 0,
          L"the picture object did not see the upload succeed");
  console::Line(message->card.Line());
  Require(message->card.Says(L"GroupFileShare_UploadSucess"), L"the plain control is out of step");
  // Asked anew on each round, as the answer changes once the message is confirmed.
  const auto confirmed = [&] {
    return message->picture.Ask(PictureAction::AskIdentity).GetBool("SupportAction");
  };
  Require(The<Loop>().RunUntil(confirmed), L"the picture's message was not confirmed");
}

void ViewFromCard(const std::filesystem::path& photo) {
  The<Chats>().Open();
  // Takes the newest message, so the picture must be the last thing sent to the chat.
  Element* card = PictureCard(The<Messages>().all.back());
  Require(card != nullptr, L"the picture has no card");
  Require(The<Loop>().RunUntil([card] { return !ThumbnailOf(*card).IsEmpty(); }),
          L"the card shows no thumbnail");

  card->Click();
  const auto& opened = The<PictureViewer>().opened;
  // The wait stands first, so that opened[0] is read only when there is one.
  Require(The<Loop>().RunUntil([&] { return !opened.empty(); }) && HaveSameBytes(opened[0], photo),
          L"the viewer did not get the picture");
  console::Line(L"The viewer shows " + CZQStringW(opened[0].filename().native()) + L".");
}

PreviewFace AwaitPreview() {
  // Any face but Loading ends the wait, None included.
  The<Loop>().RunUntil([] { return ShownPreviewFace() != PreviewFace::Loading; });
  return ShownPreviewFace();
}

}  // namespace

void PictureStep(const Tour& tour) {
  const auto photo = WriteNoise(tour.files / L"harbour.jpg", 2 * kMiB);
  console::Line(L"Alice shares a picture.");
  tour.As(kAlice, [&] { UploadAsPicture(photo); });
  console::Line(L"Bob clicks its card.");
  tour.As(kBob, [&] { ViewFromCard(photo); });
}

void PreviewStep(const Tour& tour) {
  console::Line(L"Alice looks into Bob's archive without downloading it.");
  tour.As(kAlice, [&] {
    const auto file = The<GroupSpace>().Share(WriteNoise(tour.files / L"drawings.zip", 300 * kKiB));
    Require(file && CardOf(*file).Click(L"GroupFileShare_Preview"), L"no preview is offered");
    // The first showing counts as try 1, so there are at most four retries. A page, or no face at
    // all, ends the loop early.
    for (int tries = 1; AwaitPreview() == PreviewFace::Error && tries < kPreviewTries; ++tries) {
      RetryPreview();
    }
    Require(AwaitPreview() == PreviewFace::Page, L"the window does not show the page");
    // The list must hold this one name and nothing else, so a second entry would fail here.
    Require(The<PreviewService>().shown == std::vector{file->name}, L"another file is shown");
    console::Line(L"The preview window shows " + file->name + L".");
  });
}

}  // namespace devhost
