/*
 * Steps that work a file's message card as a user does: download with a pause, reopen after a
 * restart, and revoke. Both steps find the file by its name in the group, so the revoke step needs
 * the file that the control step has shared. Clicks and waits go through Click and Watch, which
 * fail with the card's current line in the message.
 */
#include "devhost/app/console.h"
#include "devhost/app/files.h"
#include "devhost/app/message_card.h"
#include "devhost/app/revoking.h"
#include "devhost/app/tour.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/loop.h"
#include "devhost/services/transfer/transfers.h"

namespace devhost {
namespace {

constexpr wchar_t kFileName[] = L"recordings.zip";
constexpr uint64_t kFileSize = 6 * kMiB;
// Slow enough to pause in time, and for the one-second speed samples to show.
constexpr uint64_t kRate = 2 * kMiB;
// A fifth of 6 MiB is about 1.2 MiB, so some 4.8 MiB are still to come when the pause is clicked.
constexpr int kPauseAtPercent = 20;
constexpr uint64_t kPauseMs = 300;

SharedFile TheFile() {
  for (const SharedFile& file : The<GroupSpace>().Files()) {
    if (file.name == kFileName) return file;
  }
  throw Failure{CZQStringW(kFileName) + L" is not in the group"};
}

void Click(const MessageCard& card, LPCWSTR linkKey) {
  Require(card.Click(linkKey), card.Line() + L": there is no link " + linkKey);
}

void Watch(const MessageCard& card, const std::function<bool()>& done) {
  const bool reached = The<Loop>().RunUntil([&] {
    console::Progress(card.Line());
    return done();
  });
  // The loop gave up before the condition held; the line then tells where the transfer stood.
  Require(reached, card.Line() + L": it gets no further");
  console::EndProgress();
}

void DownloadWithPause(const MessageCard& card) {
  The<Downloader>().rate = kRate;
  console::Line(card.Line());
  Click(card, L"GroupFileShare_Download");
  Watch(card, [&] { return card.Percent() >= kPauseAtPercent; });

  Click(card, L"GroupFileShare_Pause");
  Watch(card, [&] { return card.Says(L"GroupFileShare_Tip_DownloadPaused"); });
  // Taken only once the card says that it is paused, since bytes may still move between the click
  // and that moment.
  const uint64_t moved = The<Downloader>().bytesMoved;
  The<Loop>().Advance(kPauseMs);
  Require(The<Downloader>().bytesMoved == moved, L"the paused download went on");

  Click(card, L"GroupFileShare_Continue");
  Watch(card, [&] { return card.Says(L"GroupFileShareDown_DownloadSucess"); });
  // The counter covers both halves. Had the download begun anew after a pause at 1.2 MiB, it would
  // stand near 7.2 MiB and not at 6.
  Require(The<Downloader>().bytesMoved == kFileSize, L"some bytes were fetched twice");
}

}  // namespace

void ControlStep(const Tour& tour) {
  console::Line(L"Bob downloads a file of Alice's from its message, with a pause.");
  const auto original = WriteNoise(tour.files / kFileName, kFileSize, kFileSize);
  tour.As(kBob, [&] {
    // The client runs as Bob, but the file is shared in Alice's name; the revoke step depends on
    // that.
    The<GroupSpace>().Share(original, {.sender = kAlice});
    DownloadWithPause(CardOf(TheFile()));
    Require(HaveSameBytes(original, PlainPath(kReceivedFilesRoot) / kFileName),
            L"the file did not arrive unharmed");
  });
  // A second run of the client on the same home, to see that the card still knows of the local
  // copy.
  tour.As(kBob, [] {
    Require(CardOf(TheFile()).Offers(L"GroupFileShareDown_DownloadOpen"),
            L"after a restart the message does not offer to open the file");
  });
}

void RevokeStep(const Tour& tour) {
  console::Line(L"Bob may not revoke that file. Alice may, and does.");
  tour.As(kBob, [] {
    Require(RevokeFromMenu(TheFile()) == RevokeOutcome::NotOffered, L"Bob is offered the revoke");
  });
  tour.As(kAlice, [] {
    // Fetched before the revoke, because TheFile throws once the file is gone, and the checks
    // below still need its id.
    const SharedFile file = TheFile();
    Require(RevokeFromMenu(file) == RevokeOutcome::Done, L"Alice's revoke failed");
    Require(!The<GroupSpace>().Find(kGroupUin, file.id), L"the group still has the file");
    Require(!The<Messages>().Find(file), L"the chat still shows the message");
  });
}

}  // namespace devhost
