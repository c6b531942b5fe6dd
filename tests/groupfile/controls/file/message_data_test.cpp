// What the control makes of a message, however that is written.
#include "devhost/services/msg_decoder.h"
#include "devhost/services/pictures/thumbnails.h"
#include "groupfile/controls/shared/size_text.h"
#include "host/chat_commands.h"
#include "host/online_docs.h"
#include "tests/groupfile/controls/file/file_control_test.h"
#include "tests/support/slots.h"

namespace {

// Feeds the control hand-made messages and checks the name, size, remote path, icon and links it
// derives from them. The static builders nest bags the way a message does, so a case states only
// the fields it is about. Results are read where they surface: on the card, in the control's info
// or in what a click on Forward hands over. Two plain tests beside the fixture pin the size parser
// and the interface layout, which need no chat. The last test sends broken forms through the same
// path.
class MessageDataTest : public FileControlTest {
 protected:
  static Bag Form(const CZQStringW& title = L"a.bin") {
    return Bag::Create()
        .Set("dwGroupId", kGroupUin)
        .Set("dwSenderUin", kBob)
        .SetUtf8("bytes_title", title);
  }
  static Bag WithFile(const Bag& form, const Bag& file) {
    return form.Set("msg_content_info",
                    Array::Create().Append(Bag::Create().Set("msg_file", file)));
  }
  static Bag WithSizeText(const Bag& form, std::string_view text) {
    return form.Set("rpt_bytes_abstact", Array::Create().Append(Buffer::Create(text)));
  }
  static Bag FileAt(const CZQStringW& path) {
    return Bag::Create().SetUtf8("bytes_file_path", path);
  }
  // The URL lies two levels deep: it is encoded into a parameter message, and those bytes are
  // stored beside the action's id.
  static Bag Action(DWORD id, const CZQStringW& url) {
    const Bag parameter = Bag::Create().SetUtf8("bytes_target_url", url);
    const Buffer encoded = MsgDecoder::Encode(
        "quorvex.im.cs.cmd0x6ff.subcmd0xc00.MsgParamDownloadGroupSharedFile", parameter);
    return Bag::Create().Set("uint32_action_id", id).Set("bytes_param", encoded);
  }
  // How the control describes its file to the forward window.
  static Bag Forwarded(const Message& message) {
    EXPECT_TRUE(MessageCard(&message).Click(L"GroupFileShare_Forward_File"));
    // Takes the newest entry, so earlier forwards do not matter.
    return The<FileActions>().forwarded.at(The<FileActions>().forwarded.size() - 1);
  }
};

TEST(SizeTextTest, ReadsTrueFractionsWithOrWithoutASeparator) {
  // Digits after the point count by their place: 1.05KB is 1075.2 bytes, cut to 1075, whereas
  // reading .05 as five tenths would give 1536. An unknown unit counts as bytes, so "7 X" is 7,
  // but a number with no unit is 0. The last case would need about 1.1e23 bytes, more than 64 bits
  // hold, and gives 0 instead of a wrapped number.
  const std::pair<LPCWSTR, uint64_t> kCases[] = {
      {L"10MB", 10 * kMiB},
      {L"10 mb", 10 * kMiB},
      {L"1.5 KB", 1536},
      {L"1.05KB", 1075},
      {L"512B", 512},
      {L"2.25 GB", 2415919104},
      {L"7 X", 7},
      {L"3 TB", 3072 * kGiB},
      {L"12", 0},
      {L"MB", 0},
      {L"", 0},
      {L"99999999999TB", 0},
  };
  for (const auto& [text, bytes] : kCases) {
    EXPECT_EQ(ParseFileSizeText(text), bytes) << testing::PrintToString(text);
  }
}

// COM calls go by position in the method table, not by name. Adding or dropping a method anywhere
// before these three shifts them and fails the test.
TEST(FileControlInterfacesTest, LateMethodsLieAtTheHostsPositions) {
  EXPECT_EQ(SlotOf(&IGroupFileTaskCtrl::CancelTask), 240u);
  EXPECT_EQ(SlotOf(&IOnlinePreviewService::AcceptsType), 9u);
  EXPECT_EQ(SlotOf(&IChatWindowService::GetCurrentFrame), 26u);
}

TEST_F(MessageDataTest, TheRemotePathComesFromTheLastPlaceThatNamesIt) {
  // Only actions with id 5 name the file, and the later one wins: "!104!102ab$name" gives bus 104
  // and id 102ab. The action with id 4 comes last and is still passed over.
  const Array actions = Array::Create()
                            .Append(Action(5, L"x/!102!first"))
                            .Append(Action(5, L"x/!104!102ab$name"))
                            .Append(Action(4, L"x/!102!other"));
  // The path is a slash, the bus, a slash and the file's path, so a path that itself begins with a
  // slash yields two: "/104/" and "/abc". Without a bus id, 104 is used. In the last case the
  // action outranks the file entry.
  const std::pair<Bag, LPCWSTR> kCases[] = {
      {WithFile(Form(), FileAt(L"/abc")), L"/104//abc"},
      {WithFile(Form(), FileAt(L"/d1/abc").Set("uint32_bus_id", 102)), L"/102//d1/abc"},
      {Form().Set("bIsNotFromAmbo", true).Set("strUrl", L"x/!104!a-b$c"), L"/104/a-b"},
      {WithFile(Form(), FileAt(L"/abc")).Set("rpt_msg_resp_ctrl", actions), L"/104/102ab"},
  };
  for (const auto& [form, path] : kCases) EXPECT_EQ(RemotePathOf(*Receive(form).Control()), path);
}

// The id 102ab begins like bus 102. Taking the bus off the front must happen once: "/104/102ab"
// leaves "/102ab", which gets "/104/" before it again, hence the double slash.
TEST_F(MessageDataTest, AFileIdThatLooksLikeABusDoesNotChangeTheUploadsBus) {
  Element& control = *Receive(Form()).Control();
  const Bag done =
      Bag::Create().Set("taskState", TaskState::UploadComplete).Set("remotePath", L"/104/102ab");
  TaskCtrl(control)->FireTaskCtrlEvent(done, GroupShareEventType::TaskComplete);
  EXPECT_EQ(RemotePathOf(control), L"/104//102ab");
}

TEST_F(MessageDataTest, TheSizeTextCountsUnlessTheFileHasASize) {
  const Message& byText = Receive(WithSizeText(Form(), "1.5MB"));
  // 1.5MB is 1536 KiB. Below, the same text gives way to the file's own 2048 bytes.
  EXPECT_EQ(Forwarded(byText).GetUInt64("u64FileSize"), 1536 * kKiB);

  const Bag file = FileAt(L"/abc").Set("uint64_file_size", 2048);
  const Message& byFile = Receive(WithFile(WithSizeText(Form(), "1.5MB"), file));
  EXPECT_EQ(MessageCard(&byFile).Size(), L"(2KB)");
}

TEST_F(MessageDataTest, ATitleThatIsAPathNamesNoFileOfThisComputer) {
  // The title names a folder that really exists here, so a control that looked it up on disk would
  // find it. It must show the default icon and forward only the last part of the path.
  const CZQStringW folder = Path("received").native();
  const Message& message = Receive(Form(folder));
  EXPECT_EQ(FileArea(*message.Control()).Children().front()->Property("image"),
            L"sysres:FileIcon\\default.png");
  EXPECT_EQ(Forwarded(message).GetString("strFileLocalPath"), L"received");

  // The thumbnail service reads whatever local file it is given.
  const Message& video = Receive(Form(WriteBytes(Path("private.mp4"), "private").native()));
  // A thumbnail would arrive later, so the loop has to drain before its absence means anything.
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(FileArea(*video.Control()).Children().front()->Property("image"),
            L"sysres:FileIcon\\video.png");
}

TEST_F(MessageDataTest, AHugeFileDoesNotPassThePreviewsLimit) {
  const auto offersPreview = [](uint64_t size) {
    const Bag form = WithFile(Form(L"a.pdf"), FileAt(L"/abc").Set("uint64_file_size", size));
    return MessageCard(&Receive(form)).Offers(L"GroupFileShare_Preview");
  };
  EXPECT_TRUE(offersPreview(1));
  // Cut to 32 bits, this size would be 1, which the line above shows to be accepted.
  EXPECT_FALSE(offersPreview(4 * kGiB + 1));
}

TEST_F(MessageDataTest, EachVideoGetsItsOwnThumbnailEvenBeforeTheServerNamesIt) {
  const auto expectThumbnail = [](const Message& message, const std::filesystem::path& video) {
    The<Loop>().RunUntilIdle();
    const CZQStringW image = FileArea(*message.Control()).Children().front()->Property("image");
    // A thumbnail here is the first bytes of its video, so equal bytes prove that it was made from
    // this very file.
    EXPECT_EQ(ReadBytes(image.View()), ReadBytes(video).substr(0, Thumbnails::kSize));
  };
  expectThumbnail(*The<Messages>().Find(Offer(L"theirs.MP4")), Path("source"));
  // Both uploads are checked as soon as their messages appear, without waiting for the upload to
  // end. A thumbnail stored under a name they share would show the first video twice.
  for (const auto name : {"first.mp4", "second.mp4"})
    expectThumbnail(StartUpload(name), Path(name));
}

TEST_F(MessageDataTest, ALongNameKeepsItsEnding) {
  const auto nameOf = [](size_t length) {
    // The ending takes 4 characters, so length counts the whole name. 22 characters fit; from 23
    // on, the last six are kept apart: two letters and ".bin".
    const Message& message = Receive(Form(std::wstring(length - 4, L'n') + L".bin"));
    return FileArea(*message.Control()).Children().at(1);
  };
  EXPECT_EQ(nameOf(22)->Property("keptSuffix"), L"");
  EXPECT_EQ(nameOf(23)->Property("keptSuffix"), L"nn.bin");
}

TEST_F(MessageDataTest, AMalformedMessageShowsWhatItCanAndSurvivesEveryLink) {
  const Array notBags = Array::Create().Append(L"text").Append(Bag::Create().Set("msg_file", 1));
  const Bag undecodable = Bag::Create().Set("uint32_action_id", 5).SetBytes("bytes_param", "\xFF");
  // Each row breaks one thing: missing fields, numbers in place of text or lists, list entries of
  // the wrong kind, bytes that do not decode, a huge path, a huge bus id. The name survives
  // wherever the title itself is text.
  const std::pair<Bag, LPCWSTR> kCases[] = {
      {Bag::Create(), L""},
      {Form().Set("bytes_title", 7).Set("msg_content_info", 7), L""},
      {Form().Set("msg_content_info", notBags).Set("rpt_bytes_abstact", notBags), L"a.bin"},
      {Form().Set("rpt_msg_resp_ctrl", Array::Create().Append(undecodable)), L"a.bin"},
      {WithFile(Form(L"a.docx"), FileAt(std::wstring(100'000, L'/'))), L"a.docx"},
      {WithFile(Form(L"a.docx"), FileAt(L"x").Set("uint32_bus_id", MAXDWORD)), L"a.docx"},
  };
  for (const auto& [form, name] : kCases) {
    const Message& message = Receive(form);
    EXPECT_EQ(MessageCard(&message).Name(), name);
    EXPECT_TRUE(MessageCard(&message).Offers(kDownloadLink));
    EXPECT_TRUE(MessageCard(&message).ChooseFromMenu(L"IDS_Cirrum_SaveToCirrum"));
    // Clicks every element, not just the links on show, so handlers that a user could not reach
    // now are run as well.
    for (Element* element : message.Control()->Descendants()) element->Click();
    // Lets delayed work from the clicks run while its own case is still current.
    The<Loop>().Advance(1000);
  }
  EXPECT_THAT(FilesUnder(Path("received")), IsEmpty());
}

}  // namespace
