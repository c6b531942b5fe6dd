// Links to group files, pushed, clicked and shown.
#include "devhost/services/links.h"

#include "devhost/services/msg_decoder.h"
#include "devhost/ui/desktop.h"
#include "frame/hostsdk/groupshare/remote_path.h"
#include "host/rich_edit.h"
#include "tests/frame/extension/extension_test.h"

namespace {

class LinkTest : public ExtensionTest {
 protected:
  // The user saves under whatever name is proposed.
  void SetUp() override {
    ExtensionTest::SetUp();
    std::filesystem::create_directories(Path(L"in/saved"));
    The<Dialogs>().onFiles = [this](const FileQuestion& question) {
      return std::vector<CZQStringW>{Path(L"in\\saved\\").native() + question.proposedName};
    };
  }
};

TEST(GroupFileLinkTest, TheEarliestMarkerBeginsThePath) {
  const struct {
    LPCWSTR text;
    LPCWSTR remotePath;
    LPCWSTR fileName;
  } kCases[] = {
      {L"http://h/!102!abc$notes.txt", L"/102/abc", L"notes.txt"},
      {L"x!102!abc", L"/102/abc", L""},
      {L"x/!104!102ab$a$b!c", L"/104/102ab", L"a$b!c"},
  };
  for (const auto& [text, remotePath, fileName] : kCases) {
    const GroupFileLink link = ParseGroupFileLink(text);
    EXPECT_TRUE(link.hasMarker);
    EXPECT_EQ(link.remotePath, remotePath);
    EXPECT_EQ(link.fileName, fileName);
  }
  EXPECT_FALSE(ParseGroupFileLink(L"http://h/abc$/!102!abc").hasMarker);
}

TEST_F(LinkTest, APushedLinkDownloadsItsFileInsideTheChosenFolder) {
  const SharedFile file =
      The<GroupSpace>().Share(File(L"a.txt"), {.busId = kUpgradedBus, .id = L"102ab"}).value();
  The<ServerActions>().PushLink(MakeGroupFileLink(file.RemotePath(), L"..\\заметки.txt"));
  Settle();
  EXPECT_THAT(FilesUnder(Path(L"in")), ElementsAre(L"saved\\заметки.txt"));
  EXPECT_EQ(ReadBytes(Path(L"in/saved/заметки.txt")), "a.txt");
  EXPECT_EQ(The<Reports>().Count(0x80022B7), 1u);
}

TEST_F(LinkTest, AMalformedLinkDoesNothing) {
  for (const LPCWSTR link : {L"", L"share", L"http://h/a$a.txt", L"/!$a.txt", L"/!102!$a.txt"}) {
    The<ServerActions>().PushLink(link);
  }
  The<ServerActions>().PushLink(L"/!102!abc$a.txt", 42);
  Settle();
  EXPECT_THAT(The<Dialogs>().fileQuestions, IsEmpty());
  EXPECT_EQ(The<Reports>().Count(0x80022B8), 2u);
}

TEST_F(LinkTest, AMalformedActionIsRefused) {
  const auto adapter =
      The<Plugin>().Extension<IServerConfigurableActionExt>(CLSID_DownloadGroupShareFileAdapter);
  const Bag link = Bag::Create().SetUtf8("bytes_target_url", L"share");
  const Buffer message = MsgDecoder::Encode(kDownloadGroupFileMessage, link);
  const Bag noAck = Bag::Create().Set("pzqdata_req", Bag::Create());
  const Bag whole = noAck.Clone().Set("pzqdata_ack", Bag::Create());
  const auto push = [&](const GUID* source, const Bag& parameters, void* context,
                        const Buffer& bytes, const GUID* action = &kDownloadGroupFileAction) {
    return adapter->OnAction(source, parameters, action, context, bytes);
  };

  EXPECT_HR(push(&kDownloadGroupFileAction, whole, this, message), E_FAIL);
  EXPECT_HR(push(nullptr, whole, this, message), E_FAIL);
  EXPECT_HR(push(&kServerPushSource, whole, this, message, nullptr), E_FAIL);
  EXPECT_HR(push(&kServerPushSource, noAck, this, message), E_FAIL);
  EXPECT_HR(push(&kServerPushSource, whole, nullptr, message), E_FAIL);
  EXPECT_HR(push(&kServerPushSource, whole, this, Buffer::Create("m9:")), E_FAIL);
  const auto main = Sink<IServerConfigurableActionExt>();
  const Bag plain = Bag::Create().Set("strUrl", L"/!102!abc$a.txt").Set("dwGroupUin", kGroupUin);
  EXPECT_HR(main->OnAction(nullptr, plain, &kDownloadGroupFileAction, this, message), E_FAIL);
  EXPECT_HR(main->OnAction(&kDownloadGroupFileAction, plain, nullptr, this, message), E_FAIL);
  EXPECT_THAT(The<Reports>().all, IsEmpty());

  The<Core>().Withdraw(IID_IZQActionFilter);
  EXPECT_HR(push(&kServerPushSource, whole, this, message), S_OK);
  EXPECT_EQ(The<Reports>().Count(0x80022B8), 1u);
}

TEST_F(LinkTest, AClickedLinkActsOnlyInAGroupAndIsAlwaysPassedOn) {
  const SharedFile file = The<GroupSpace>().Share(File(L"a.txt")).value();
  DataRoutes& routes = The<DataRoutes>();
  routes.ClickLink(kGroupFileLink, MakeGroupFileLink(file.RemotePath(), L"group.txt"));
  routes.ClickLink(kGroupFileLink, MakeGroupFileLink(file.RemotePath(), L"buddy.txt"),
                   {kBob, ChatType::Buddy});
  routes.ClickLink(kDismissTipLink, L"");
  Settle();
  EXPECT_THAT(FilesUnder(Path(L"in/saved")), ElementsAre(L"group.txt"));
  EXPECT_THAT(The<Chats>().deletedTips, ElementsAre(0xFFFFFFFF));
  ASSERT_EQ(routes.arrived.size(), 3u);

  const auto filter = Sink<IZQDataRouteFilterExt>();
  const auto [route, input] = routes.arrived.back();
  EXPECT_HR(filter->OnRouteData(route, input, nullptr), S_OK);
  EXPECT_EQ(routes.arrived.size(), 4u);
  EXPECT_HR(filter->OnRouteData(L"other", input, nullptr), E_FAIL);
  The<Core>().Withdraw(IID_IZQMsgDataService);
  EXPECT_HR(filter->OnRouteData(route, input, nullptr), E_FAIL);
}

struct FrameObject : Listener<IWBRichFrameObj> {
  explicit FrameObject(IYKElement* element) : frame(Query<IYKFrame>(element)) {}
  STDMETHODIMP GetElement(IYKFrame** element) override { return frame.CopyTo(element); }

  const CComPtr<IYKFrame> frame;
};

// The store of progress elements is seen only in whom it holds: the frames are closed at once.
TEST_F(LinkTest, EachGroupFileKeepsTheProgressElementOfItsNewestFrame) {
  Element& messages = *The<Chats>().Window()->Find(L"ShowMsgRichEdit");
  const auto show = [&](LPCWSTR info, DWORD uin = kGroupUin) {
    const auto frame = The<Desktop>().NewElement(L"frame");
    frame->Create(messages.Owner(), nullptr);
    messages.Raise(YKEventId::RichFrameCreated,
                   Bag::Create()
                       .SetInterface("pRichFrameObj", Make<FrameObject>(frame))
                       .Set("strInfo", info)
                       .Set("dwUin", uin));
    const std::vector<Element*> parts = Element::From(frame)->Descendants();
    EXPECT_EQ(parts.size(), 3u);
    const CComPtr<IYKElement> container = parts.empty() ? nullptr : parts[0]->Owner();
    frame->Destroy();
    return container;
  };
  const auto first = show(L"https://h/share/!102!abc$notes.txt");
  const auto unfiled = show(L"https://h/share/abc$notes.txt");
  ASSERT_TRUE(first && unfiled);
  const ULONG filed = HoldersOf(first);
  EXPECT_EQ(HoldersOf(unfiled), filed - 1);

  show(L"https://h/share/!102!abd$notes.txt");
  show(L"https://h/share/!102!abc$notes.txt", kGroupUin + 1);
  EXPECT_EQ(HoldersOf(first), filed);
  const auto second = show(L"x/!102!abc");
  EXPECT_EQ(HoldersOf(first), filed - 1);
  EXPECT_EQ(HoldersOf(second), filed);
}

TEST_F(LinkTest, ALinksFrameGetsAHiddenProgressBar) {
  Element& messages = *The<Chats>().Window()->Find(L"ShowMsgRichEdit");
  const auto frame = The<Desktop>().NewElement(L"frame");
  frame->Create(messages.Owner(), nullptr);
  messages.Raise(YKEventId::RichFrameCreated, Bag::Create());
  messages.Raise(YKEventId::RichFrameCreated,
                 Bag::Create()
                     .SetInterface("pRichFrameObj", Make<FrameObject>(frame))
                     .Set("strInfo", L"/!102!abc$notes.txt")
                     .Set("dwUin", kGroupUin));

  const std::vector<Element*> parts = Element::From(frame)->Descendants();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1]->Kind(), L"progress");
  EXPECT_TRUE(parts[1]->Hidden());
  const RECT expected = {0, 3, 77, 17};
  EXPECT_TRUE(EqualRect(&parts[1]->Rect(), &expected));
  EXPECT_EQ(parts[2]->Parent(), parts[1]);
}

}  // namespace
