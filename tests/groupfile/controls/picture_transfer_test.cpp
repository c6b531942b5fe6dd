// Real transfers of a file that both the plain control and a picture object show.
#include "devhost/app/pictures.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/file_actions.h"
#include "devhost/services/reports.h"
#include "devhost/services/requests.h"
#include "devhost/services/revokes.h"
#include "devhost/services/transfer/transfers.h"
#include "host/group_share.h"
#include "tests/support/host_test.h"

using enum PictureAction;

namespace {

// The size is twice the rate, so a transfer has a middle in which a test can pause it.
constexpr uint64_t kSize = 200 * kKiB;
constexpr uint64_t kRate = 100 * kKiB;

// Each test works on a PictureMessage, which pairs the plain control (card) with the picture
// object for the same file. An action goes in through one of them and its effect is read from the
// other: texts and links on the card, recorded progress and outcomes on the picture.
class PictureTransferTest : public PluginTest {
 protected:
  void OnLogIn() override {
    PluginTest::OnLogIn();
    // Set after the base login, so that this rate holds for both directions whatever that login
    // set up.
    The<Uploader>().rate = The<Downloader>().rate = kRate;
  }

  // Upload and Share write this file, and the download tests compare the received bytes with it.
  std::filesystem::path Source() const { return Path(L"clip.mp4"); }
  PictureMessage Upload() const { return UploadPicture(WriteNoise(Source(), kSize)).value(); }
  // Another member's video has the plain control, not a picture's card.
  SharedFile Share() const { return The<GroupSpace>().Share(WriteNoise(Source(), kSize)).value(); }

  static void RunHalfway(const PictureMessage& message) {
    // Bound by reference, because the picture adds entries while the loop runs. The wait ends at
    // the first report above 102,400 of the 204,800 bytes; if that report said 112,640, the card
    // would have to show 55.
    const auto& progress = message.picture.progress;
    ASSERT_TRUE(The<Loop>().RunUntil(
        [&] { return !progress.empty() && progress.back().done > kSize / 2; }));
    EXPECT_EQ(message.card.Percent(), progress.back().done * 100 / kSize);
  }
  static bool Succeeds(const PictureMessage& message) {
    // AwaitOutcome() has to come first, since back() needs a list that is not empty. The latest
    // outcome decides, so an earlier refusal does not spoil a retry.
    return message.AwaitOutcome() && message.picture.outcomes.back().code == 0;
  }
  static bool SupportsActions(const PictureMessage& message) {
    return message.picture.Ask(AskIdentity).GetBool("SupportAction");
  }
};

TEST_F(PictureTransferTest, AnUploadDrivesBothControlsOfItsOwnMessage) {
  const PictureMessage bystander = ShowPicture(Share());
  const CZQStringW before = bystander.card.Line();
  // Set before the upload starts, so that its message stays unconfirmed once the bytes are
  // through. SupportAction must follow the confirmation, not the end of the transfer.
  The<Messages>().holdConfirmations = true;
  const PictureMessage upload = UploadPicture(WriteNoise(Path(L"cat.png"), kSize, 2)).value();
  RunHalfway(upload);
  upload.picture.Send(PauseUpload);
  EXPECT_TRUE(upload.card.Says(L"GroupFileShare_Tip_UploadPaused"));
  upload.picture.Send(ResumeUpload);

  ASSERT_TRUE(Succeeds(upload));
  The<Loop>().Advance(1000);
  const SharedFile file = The<GroupSpace>().Files().back();
  const Bag result = upload.picture.outcomes.back().result;
  EXPECT_EQ(result.GetString("strRemotePath"), L"/102//" + file.id);
  EXPECT_FALSE(result.Has("bAlreadyDownload"));
  EXPECT_TRUE(upload.card.Says(L"GroupFileShare_UploadSucess"));
  EXPECT_FALSE(SupportsActions(upload));
  The<Messages>().Confirm(file);
  EXPECT_TRUE(SupportsActions(upload));

  // The bystander shows a different file, so neither its text nor its lists may have changed
  // through the other message's upload.
  EXPECT_EQ(bystander.card.Line(), before);
  EXPECT_TRUE(bystander.picture.progress.empty() && bystander.picture.outcomes.empty());
}

TEST_F(PictureTransferTest, ADownloadFromThePictureDrivesThePlainControlAndIsRemembered) {
  const SharedFile file = Share();
  const PictureMessage message = ShowPicture(file);
  message.picture.Send(Download);
  RunHalfway(message);
  message.picture.Send(PauseDownload);
  The<Loop>().Advance(5000);
  EXPECT_TRUE(message.card.Says(L"GroupFileShare_Tip_DownloadPaused"));
  // The same action that starts a download also continues a paused one; the report count below
  // tells the two apart.
  message.picture.Send(Download);

  ASSERT_TRUE(Succeeds(message));
  EXPECT_EQ(The<Reports>().Count(0x8003D51), 1u) << "resumed, not started again";
  const Bag result = message.picture.outcomes.back().result;
  EXPECT_TRUE(HaveSameBytes(result.GetString("strFinalFile").View(), Source()));
  EXPECT_TRUE(result.GetBool("bAlreadyDownload"));
  EXPECT_TRUE(message.card.Offers(L"GroupFileShareDown_DownloadOpen"));
}

TEST_F(PictureTransferTest, ADownloadFromThePlainControlDrivesThePicture) {
  const PictureMessage message = ShowPicture(Share());
  ASSERT_TRUE(message.card.Click(L"GroupFileShare_Download"));
  RunHalfway(message);
  // The pause comes from the picture and the continuation from the card, so both must refer to one
  // task.
  message.picture.Send(PauseDownload);
  EXPECT_TRUE(message.card.Click(L"GroupFileShare_Continue")) << "the proxy knows the task's id";

  ASSERT_TRUE(Succeeds(message));
  message.picture.Send(Open);
  ASSERT_EQ(The<FileActions>().opened.size(), 1u);
  EXPECT_TRUE(HaveSameBytes(The<FileActions>().opened.front().View(), Source()));
}

TEST_F(PictureTransferTest, ThePlainControlOfALaterRunFindsWhatThePictureAloneDownloaded) {
  const SharedFile file = Share();
  // An empty MessageCard leaves the picture without a plain control, so what the card shows after
  // the restart cannot come from a control that watched the download.
  const PictureMessage alone{MessageCard(), The<RichPictures>().Add(DescribePicture(file))};
  alone.picture.Send(Download);
  ASSERT_TRUE(Succeeds(alone));

  Restart(kAlice);
  EXPECT_TRUE(CardOf(file).Offers(L"GroupFileShareDown_DownloadOpen"));
}

TEST_F(PictureTransferTest, ThePlainControlOfALaterRunDownloadsWhatThePictureLeftPaused) {
  const SharedFile file = Share();
  // No download runs here. The pause is announced by hand, under file.time + file.random as the
  // task's id, and the later card must still offer a download that reaches its end.
  ShowPicture(file);
  // The pause is the last that the picture hears, as when the client is killed.
  The<Core>().Notify(&IGroupShareExt::OnGroupTaskCtrlEvent, file.time + file.random,
                     TaskCtrlEventSource::NormalCtrl,
                     Bag::Create().Set("taskState", TaskState::Paused),
                     GroupShareEventType::TaskPause);

  Restart(kAlice);
  const MessageCard card = CardOf(file);
  ASSERT_TRUE(card.Click(L"GroupFileShare_Download"));
  EXPECT_TRUE(
      The<Loop>().RunUntil([&] { return card.Says(L"GroupFileShareDown_DownloadSucess"); }));
}

TEST_F(PictureTransferTest, RefusalsReachThePictureAndARefusedUploadCanBeRetried) {
  The<Requests>().Refuse("download_file_req", -144);
  const PictureMessage download = ShowPicture(Share());
  download.picture.Send(Download);
  ASSERT_TRUE(download.AwaitOutcome());
  // The picture gets a status of its own rather than the server's code: -144 arrives as 110, and
  // -143 below as 18.
  EXPECT_EQ(download.picture.outcomes.back().result.GetInt("status"), 110);

  The<Requests>().Refuse("upload_file_req", -143);
  const PictureMessage upload = Upload();
  ASSERT_TRUE(upload.AwaitOutcome());
  EXPECT_EQ(upload.picture.outcomes.back().result.GetInt("status"), 18);
  The<Loop>().Advance(1000);
  // ResumeUpload on a refused upload tries again within the same message.
  upload.picture.Send(ResumeUpload);
  EXPECT_TRUE(Succeeds(upload));
}

TEST_F(PictureTransferTest, ARevokeOfTheOwnUploadWaitsForItsMessageToBeConfirmed) {
  The<Messages>().holdConfirmations = true;
  const PictureMessage upload = Upload();
  ASSERT_TRUE(Succeeds(upload));
  The<Dialogs>().AnswerBoxes(IDYES);
  upload.picture.Send(PictureAction::Revoke);
  The<Loop>().Advance(4000);
  // The revoke was accepted but is still waiting, so the file must be there. Confirming the
  // message below lets it go through.
  ASSERT_EQ(The<GroupSpace>().Files().size(), 1u);

  The<Messages>().Confirm(The<GroupSpace>().Files().back());
  The<Loop>().Advance(4000);
  EXPECT_THAT(The<GroupSpace>().Files(), IsEmpty());
  EXPECT_EQ(The<Revokes>().all.front().result, RevokeMessage::Result::Done);
}

TEST_F(PictureTransferTest, OnlyAHigherRoleIsOfferedToRevokeAnothersFile) {
  const SharedFile file = Share();
  // The default of true makes a missing field fail the check, so the picture has to say false
  // explicitly.
  EXPECT_FALSE(ShowPicture(file).picture.Ask(AskState).GetBool("bIsCanBeRevoked", true));

  Restart(kCarol);
  const RichPicture& picture = The<RichPictures>().Add(DescribePicture(file));
  EXPECT_TRUE(picture.Ask(AskState).GetBool("bIsCanBeRevoked"));
  The<Dialogs>().AnswerBoxes(IDYES);
  picture.Send(PictureAction::Revoke);
  The<Loop>().Advance(1000);
  EXPECT_THAT(The<GroupSpace>().Files(), IsEmpty());
  EXPECT_EQ(The<Reports>().With(0x80091DB).at(0).values.at(1), 1u) << "the owner's role";
}

}  // namespace
