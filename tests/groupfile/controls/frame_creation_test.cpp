// Which control a message's frame gets.
#include "devhost/app/message_card.h"
#include "devhost/app/pictures.h"
#include "devhost/ui/desktop.h"
#include "groupfile/controls/helper/upload_message.h"
#include "host/group_share.h"
#include "host/plugin_classes.h"
#include "host/rich_edit.h"
#include "host/share_frame.h"
#include "tests/support/host_test.h"

namespace {

// Drives the plugin's frame and picture extensions directly, as the host would, and reads the
// outcome from the element tree. The helpers share group kGroupUin and a task id, so that an event
// from Progress reaches the control that was made from FrameOfUpload with the same id.
class FrameCreationTest : public PluginTest {
 protected:
  template <class Interface>
  static CComPtr<Interface> Helper() {
    return The<Plugin>().Extension<Interface>(CLSID_CTaskCtrlHelper);
  }
  // The frame's parent is the window of the open chat, so making a frame opens the chat as well.
  static CComPtr<IYKFrame> NewFrame() {
    const auto frame = Query<IYKFrame>(The<Desktop>().NewElement(L"frame"));
    frame->Create(The<Chats>().Open().Owner(), nullptr);
    return frame;
  }
  static MessageCard CardIn(IYKFrame* frame) {
    // A frame that received no control has no children; the card then wraps a null pointer, and
    // IsShown can be asked without a check.
    const auto children = Element::From(frame)->Children();
    return MessageCard(children.empty() ? nullptr : children.front());
  }
  // The file's data sits two bags deep, as pInfoData and then pFileData, which is where the
  // extension has to find it. The size of kKiB is the base for the percentage that Progress leads
  // to.
  static Bag FrameOfUpload(DWORD taskId) {
    const Bag file = Bag::Create()
                         .Set("dwGroupId", kGroupUin)
                         .Set("taskId", taskId)
                         .Set("taskState", TaskState::Hashing)
                         .Set("fileName", L"a.bin")
                         .Set("fileSize", kKiB);
    return Bag::Create().Set("pInfoData", Bag::Create().Set("pFileData", file));
  }
  // Reports 256 of the 1024 bytes as sent, hence the 25 percent that the tests expect. The result
  // also tells whether a control took the event: it is E_FAIL while none follows the task.
  static HRESULT Progress(DWORD taskId) {
    const Bag event = Bag::Create()
                          .Set("eventType", GroupShareEventType::StateChange)
                          .Set("taskId", taskId)
                          .Set("taskState", TaskState::Uploading)
                          .Set("completeSize", kKiB / 4);
    return Helper<IGroupShareExt>()->OnGroupShareEvent(kGroupUin, event);
  }
};

// The extension is matched without regard to case and only at the end of the name: "a.jpeg.txt"
// ends in txt, and "png" has no dot. The user's own picture, sent by kAlice, keeps the ordinary
// card.
TEST_F(FrameCreationTest, OnlyAnotherMembersPictureGetsThePictureCard) {
  The<Chats>().Open();
  const struct {
    LPCWSTR name;
    DWORD sender;
    bool picture;
  } cases[] = {
      {L"a.JPG", kBob, true},
      {L"a.JPG", kAlice, false},
      {L"a.jpeg.txt", kBob, false},
      {L"png", kBob, false},
  };
  for (const auto& [name, sender, picture] : cases) {
    // Each message gets a new id, so that a repeated name such as a.JPG is not taken for the same
    // file.
    const Message& message =
        The<Messages>().Receive({.name = name, .sender = sender, .id = GroupSpace::NewId()});
    EXPECT_EQ(MessageCard(&message).IsShown(), !picture) << name;
    if (picture) {
      EXPECT_NE(PictureCard(message), nullptr);
    }
  }
}

TEST_F(FrameCreationTest, ARichFrameOfOurClassGetsAControlThatFollowsItsTask) {
  const auto frames = Helper<IWBRichFrameExt>();
  const auto frame = NewFrame();
  // A frame class that is not ours is answered with S_OK but gets no control. The calls below name
  // our class and fail, each for one thing it lacks: the frame, pInfoData, pFileData, or a window
  // that still exists.
  EXPECT_HR(frames->OnFrameCreate(GUID_NULL, FrameOfUpload(1), frame), S_OK);
  EXPECT_HR(frames->OnFrameCreate(kGroupFileFrameClass, FrameOfUpload(1), nullptr), E_FAIL);
  EXPECT_HR(frames->OnFrameCreate(kGroupFileFrameClass, Bag::Create(), frame), E_FAIL);
  const Bag withoutFile = Bag::Create().Set("pInfoData", Bag::Create());
  EXPECT_HR(frames->OnFrameCreate(kGroupFileFrameClass, withoutFile, frame), E_FAIL);
  const auto closed = NewFrame();
  closed->Destroy();
  EXPECT_HR(frames->OnFrameCreate(kGroupFileFrameClass, FrameOfUpload(1), closed), E_FAIL);
  // None of the attempts above may leave a control behind, or task 1 would find a listener here.
  EXPECT_HR(Progress(1), E_FAIL);

  const Bag data = FrameOfUpload(1).Set("dwRandom", 42);
  EXPECT_HR(frames->OnFrameCreate(kGroupFileFrameClass, data, frame), S_OK);
  Progress(1);
  EXPECT_EQ(CardIn(frame).Percent(), 25);
  // The extension writes to the bag it was given. It sets the bubble flag on the outer bag and
  // copies dwRandom, here 42, from there down into pFileData, where FrameOfUpload had put none.
  EXPECT_TRUE(data.GetBool("bBubbleBkgForbid"));
  EXPECT_EQ(data.GetBag("pInfoData").GetBag("pFileData").GetInt("dwRandom"), 42);
}

TEST_F(FrameCreationTest, AShareFrameGetsTheControlOfATaskOrOfAMessage) {
  const auto frames = Helper<IShareFrameExt>();
  const auto ofTask = NewFrame();
  const Bag task = FrameOfUpload(1);
  // An unknown share frame type succeeds without adding a card, so the same frame can still be
  // used for the next call.
  EXPECT_HR(frames->OnFrameCreate(ShareFrameType{1}, task, ofTask), S_OK);
  EXPECT_FALSE(CardIn(ofTask).IsShown());
  EXPECT_HR(frames->OnFrameCreate(ShareFrameType::GroupFile, task, ofTask), S_OK);
  Progress(1);
  EXPECT_EQ(CardIn(ofTask).Percent(), 25);
  EXPECT_TRUE(task.GetBool("bWithSameAsContainer"));
  // Share frames are marked with bWithSameAsContainer alone; the bubble flag belongs to the rich
  // frames of the test above.
  EXPECT_FALSE(task.Has("bBubbleBkgForbid"));

  const auto ofMessage = NewFrame();
  const Bag message =
      Bag::Create().SetInterface("pMsgData", Messages::Describe({.name = L"b.bin", .id = L"b"}));
  EXPECT_HR(frames->OnFrameCreate(ShareFrameType::DownloadMessage, message, ofMessage), S_OK);
  EXPECT_EQ(CardIn(ofMessage).Name(), L"b.bin");
}

// Three proxies are made: job 1 outside a combined message, jobs 2 and 3 inside one. Deleting the
// objects of 1 and 2 ends only proxy 2. Clearing the group's controls then ends proxy 1, while 3
// stays because its object was never deleted.
TEST_F(FrameCreationTest, OnlyACombinedMessagesProxyGoesWithItsObjectAndOutlastsTheGroup) {
  constexpr auto kKind = RichPictureKind::GroupFile;
  const auto objects = Helper<IZQRichPicFileEventNotifyExt>();
  const auto create = [&](DWORD job, bool combined) {
    const Bag picture = DescribePicture({.name = L"a.png", .id = GroupSpace::NewId()});
    EXPECT_HR(objects->OnOleObjCreate(kKind, job, 0, 0, picture.Set("bIsInCombineMsg", combined)),
              S_OK);
  };
  // The bag starts without dwMsgRand, so finding the key afterwards proves that a living proxy
  // handled the command.
  const auto answers = [&](DWORD job) {
    const Bag identity = Bag::Create();
    objects->OnCmd(kKind, job, PictureAction::AskIdentity, identity);
    return identity.Has("dwMsgRand");
  };
  EXPECT_HR(objects->OnOleObjCreate(RichPictureKind{1}, 1, 0, 0, Bag::Create()), S_FALSE);
  EXPECT_HR(objects->OnOleObjCreate(kKind, 1, 0, 0, nullptr), E_INVALIDARG);
  EXPECT_HR(objects->OnCmd(kKind, 1, PictureAction::Open, nullptr), E_FAIL);
  create(1, false);
  create(2, true);
  create(3, true);

  objects->OnOleObjDelete(kKind, 1);
  objects->OnOleObjDelete(kKind, 2);
  EXPECT_THAT((std::array{answers(1), answers(2), answers(3)}), ElementsAre(true, false, true));
  Helper<IGroupShareExt>()->ClearGroupTaskCtrl(kGroupUin);
  EXPECT_THAT((std::array{answers(1), answers(3)}), ElementsAre(false, true));
}

}  // namespace
