/*
 * Follows a document message from the moment it is shown in a chat to its delivery. Sending
 * imports the file, converts it, fetches its XML, compresses that and passes it to a chat session,
 * while a bubble shows the state. The fixture's Send starts this and returns the bubble, Outcome
 * gives the state that the bubble ends in, and Delivered lists what reached the other side. Faults
 * break single steps, and the tests then resend, close the chat or remove the file to see which
 * work is repeated.
 */
#include "devhost/app/doc_sending.h"
#include "devhost/libs/log.h"
#include "devhost/services/account.h"
#include "devhost/services/chat_sessions.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/documents.h"
#include "devhost/services/groups.h"
#include "devhost/services/input_box.h"
#include "devhost/services/messages.h"
#include "devhost/services/reports.h"
#include "devhost/ui/desktop.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

constexpr ChatId kBuddyChat = {kBob, ChatType::Buddy};
constexpr ChatId kTempChat = {40404, ChatType::TempSession};
constexpr ChatId kDiscussion = {3300001, ChatType::Discuss};

class DocMessageTest : public PluginTest {
 protected:
  void OnLogIn() override {
    PluginTest::OnLogIn();
    // The discussion is entered among the known ones at login, before any test opens a chat with
    // it.
    The<Groups>().discussions.insert(kDiscussion.uin);
  }

  static HRESULT Show(ChatId chat, const Bag& data) {
    The<Chats>().Open(chat);
    return Query<IDocMsgMgr>(The<Plugin>().Component(CLSID_CDocMsgMgr))
        ->ShowMsg2Ambo(chat.uin, chat.type, data);
  }
  // The space and the ampersand in the default name are deliberate: an ampersand has to be escaped
  // in XML.
  Element& Send(ChatId chat = kGroupChat, LPCWSTR name = L"plan & co.docx") {
    const auto file = WriteBytes(Path(name), "the plan");
    // S_FALSE is the answer for a message that was taken. A file refused with a tip gives S_OK
    // instead, so a plain success check could not tell the two apart.
    EXPECT_HR(Show(chat, Bag::Create().Set("bsFilePath", file.c_str())), S_FALSE);
    return *NewestBubble();
  }
  static CZQStringW Outcome() { return StateOf(*AwaitBubble()); }
  static std::vector<DeliveredMessage>& Delivered() { return The<ChatSessions>().delivered; }
};

TEST_F(DocMessageTest, TheLinkReachesEveryKindOfChat) {
  for (const ChatId chat : {kGroupChat, kBuddyChat, kTempChat, kDiscussion}) {
    Send(chat);
    ASSERT_EQ(Outcome(), L"Sent") << chat.uin;
    EXPECT_EQ(Delivered().back().chat, chat);
    // The random number ties the delivered message to the stored one, so both must carry the same
    // value.
    EXPECT_EQ(Delivered().back().head.GetDWord("dwRandom"), The<Messages>().all.back().random);
    EXPECT_EQ(ReadBytes(Documents::FileOf(LinkIn(Delivered().back().xml))), "the plan");
  }
  EXPECT_EQ(The<Reports>().Count(0x80093E6), 4u);
}

TEST_F(DocMessageTest, AFileMarkedInASentMessageArrivesAsADocument) {
  The<Chats>().Open();
  const auto file = WriteBytes(Path(L"a.docx"), "the plan");
  The<InputBox>().Of() = {{.text = L"Please read"}, {.path = file.native(), .asDocument = true}};
  The<InputBox>().Send();

  ASSERT_EQ(Outcome(), L"Sent");
  EXPECT_EQ(ReadBytes(Documents::FileOf(LinkIn(Delivered().at(0).xml))), "the plan");
  // The file went out as a document link and was not also put in the group's file space.
  EXPECT_THAT(The<GroupSpace>().Files(), IsEmpty());
}

TEST_F(DocMessageTest, TheHostAsksForBuddyAndDiscussionImports) {
  const auto file = WriteBytes(Path(L"a.doc"), "a");
  const auto request = [&](ChatId chat) {
    The<Chats>().Open(chat);
    return Bag::Create()
        .Set("dwUin", chat.uin)
        .Set("dwMsgTime", DWORD{77})
        .Set("strFilePath", file.c_str());
  };
  The<Core>().Notify(&IDocFileImportExt::OnNeedImportDocsForDiscuss, request(kDiscussion));
  // The second request comes while the first is still under way, so the two must not mix up their
  // chat, time or UUID. A temporary chat comes in by the buddy call and is told apart by
  // nChatType.
  The<Core>().Notify(&IDocFileImportExt::OnNeedImportDocsForBuddy,
                     request(kTempChat).Set("nChatType", kTempChat.type).SetBytes("bufUUID", "id"));

  EXPECT_EQ(Outcome(), L"Sent");
  ASSERT_EQ(Delivered().size(), 2u);
  EXPECT_EQ(Delivered()[0].chat, kDiscussion);
  EXPECT_EQ(Delivered()[1].head.GetDWord("dwTime"), 77u);
  EXPECT_EQ(The<Documents>().requests[1].GetBytes("bufFileUUID"), "id");
}

TEST_F(DocMessageTest, EachFailureFailsTheBubbleAndResendThenWorks) {
  const struct {
    const char* fault;
    // The first three faults strike before the document is complete, so the resend makes a second
    // import request. From compression on the document exists, and the resend picks up from there
    // with the one request already made.
    size_t imports;  // A document that exists is not made again.
  } cases[] = {{"docs.import", 2},   {"docs.convert", 2}, {"docs.xml", 2},
               {"zlib.compress", 1}, {"session.open", 1}, {"session.askKey", 1},
               {"session.key", 1},   {"session.send", 1}, {"session.deliver", 1}};
  for (const auto& [fault, imports] : cases) {
    SCOPED_TRACE(fault);
    The<Documents>().requests.clear();
    Delivered().clear();
    // The fault fires once, which leaves the way clear for the resend below.
    The<Faults>().Fail(fault, 1);
    Element& bubble = Send(kTempChat);
    ASSERT_EQ(Outcome(), L"Not sent");
    EXPECT_THAT(Delivered(), IsEmpty());

    ASSERT_TRUE(bubble.Find(L"ReSend")->Click());
    EXPECT_EQ(Outcome(), L"Sent");
    EXPECT_EQ(Delivered().size(), 1u);
    EXPECT_EQ(The<Documents>().requests.size(), imports);
    EXPECT_EQ(The<Chats>().events.back().second, ChatEvent::MessageResent);
  }
}

TEST_F(DocMessageTest, WithoutAServiceOrAReceiverTheBubbleFails) {
  // A receiver of 0 is no chat to send to, yet the bubble still appears and shows the failure.
  Send({0, ChatType::Group});
  EXPECT_EQ(Outcome(), L"Not sent");

  The<Core>().Withdraw(IID_IDocImportService);
  Element& bubble = Send();
  EXPECT_EQ(Outcome(), L"Not sent");
  The<Core>().Offer(IID_IDocImportService, &The<Documents>());

  The<Account>().SetOnline(false);
  bubble.Find(L"ReSend")->Click();
  EXPECT_THAT(The<Chats>().tips, ElementsAre(Text(L"IDS_Ambo_Offline_Resend_Tips")));
  // The same element is still the newest, so the offline click has started nothing and the button
  // can be used again.
  EXPECT_EQ(NewestBubble(), &bubble);
  The<Account>().SetOnline(true);
  bubble.Find(L"ReSend")->Click();
  EXPECT_EQ(Outcome(), L"Sent");
}

TEST_F(DocMessageTest, AFileThatCannotBeReadIsRefusedWithItsReasonBeforeABubbleShows) {
  create_directories(Path(L"folder.docx"));
  const struct {
    LPCWSTR name;
    LPCWSTR reason;
  } kCases[] = {{L"missing.docx", L"NewShare_Error038"}, {L"folder.docx", L"NewShare_Error036"}};
  for (const auto& [name, reason] : kCases) {
    SCOPED_TRACE(Util::Convert::Utf8FromWS(name));
    // A refusal comes back as S_OK with its reason as a tip in the chat, because the user has
    // already been told.
    EXPECT_HR(Show(kGroupChat, Bag::Create().Set("bsFilePath", Path(name).c_str())), S_OK);
    EXPECT_EQ(The<Chats>().tips.back(), Text(reason));
  }
  EXPECT_EQ(NewestBubble(), nullptr);
  EXPECT_THAT(The<Documents>().requests, IsEmpty());
}

// Only a message that is still to be converted needs its file.
TEST_F(DocMessageTest, AResendOfAFileThatHasGoneKeepsTheBubbleUnlessTheDocumentIsMade) {
  // This counts over the whole test, so the 0 and the 1 below are running totals.
  const auto resent = [] {
    return std::ranges::count(The<Chats>().events, ChatEvent::MessageResent,
                              &std::pair<ChatId, ChatEvent>::second);
  };
  The<Faults>().Fail("docs.import", 1);
  // The import failed, so the resend has to read the file again, finds it gone and gives only a
  // tip.
  Element& unconverted = Send();
  ASSERT_EQ(Outcome(), L"Not sent");
  std::filesystem::remove(Path(L"plan & co.docx"));
  ASSERT_TRUE(unconverted.Find(L"ReSend")->Click());
  EXPECT_EQ(NewestBubble(), &unconverted);
  EXPECT_THAT(The<Chats>().tips, ElementsAre(Text(L"NewShare_Error038")));
  EXPECT_EQ(resent(), 0);

  The<Faults>().Fail("session.send", 1);
  // Send writes the file anew. This time the failure comes after the document was made, so the
  // resend succeeds without the file.
  Element& unsent = Send();
  ASSERT_EQ(Outcome(), L"Not sent");
  std::filesystem::remove(Path(L"plan & co.docx"));
  ASSERT_TRUE(unsent.Find(L"ReSend")->Click());
  EXPECT_EQ(Outcome(), L"Sent");
  EXPECT_EQ(resent(), 1);
}

TEST_F(DocMessageTest, AMessageThatCannotBeWrittenIsNoSuccess) {
  // Without a path there is nothing to send and nothing to report as an error.
  EXPECT_HR(Show(kGroupChat, Bag::Create()), S_OK);
  The<Faults>().Fail("messages.write");
  const auto file = WriteBytes(Path(L"a.doc"), "a");
  EXPECT_HR(Show(kGroupChat, Bag::Create().Set("bsFilePath", file.c_str())), E_FAIL);
  EXPECT_EQ(NewestBubble(), nullptr);
}

// The compressed XML must fit in one byte more than the XML itself.
TEST_F(DocMessageTest, XmlIsSentWhenItCompressesAndMarkedWhenLong) {
  std::string incompressible;
  // 7919 leaves 138 when divided by 251, so the bytes run 0, 138, 25, 164 and so on. Without the i
  // / 3 the sequence would repeat after 251 bytes, and the compressor would find the repeats.
  for (int i = 0; i < 600; ++i) incompressible += static_cast<char>((i * 7919 + i / 3) % 251);
  const struct {
    std::string xml;
    bool sent;
  } kCases[] = {
      {std::string(500, 'x'), true}, {std::string(501, 'x'), true}, {"x", false}, {"<msg/>", false},
      {incompressible, false},
  };
  const auto failuresLogged = [] {
    const CZQStringW log = The<Log>().Text();
    size_t count = 0;
    // Find gives -1 when nothing is left, which the + 1 turns into 0 and so ends the loop. A hit
    // at 10 makes the next search start at 11.
    for (int at = 0; (at = log.Find(L"SendDOcsMsg | compress strXML fail", at) + 1) > 0;) ++count;
    return count;
  };
  for (const auto& [xml, sent] : kCases) {
    SCOPED_TRACE(xml.size());
    const size_t failures = failuresLogged();
    // With ready XML in the request the file is not imported, so the path need not exist.
    Show(kGroupChat, Bag::Create().Set("bsFilePath", L"C:\\a.doc").SetBytes("buffXML", xml));
    ASSERT_EQ(Outcome(), sent ? L"Sent" : L"Not sent");
    EXPECT_EQ(failuresLogged(), failures + (sent ? 0 : 1));
    if (!sent) continue;
    EXPECT_EQ(Delivered().back().xml, Util::Convert::Utf8ToWS(xml));
    EXPECT_EQ(Delivered().back().head.Has("bCheckLongStructMsg"), xml.size() > 500);
  }
  EXPECT_THAT(The<Documents>().requests, IsEmpty());
}

TEST_F(DocMessageTest, AnAnswerThatComesAfterTheChatHasGoneDoesNothing) {
  // Before the import begins, during it, during the key request, and during the send.
  for (const auto& [ms, delivered] : {std::pair(5, 0u), {500, 0}, {1030, 1}, {1080, 1}}) {
    Delivered().clear();
    Send(kTempChat);
    The<Loop>().Advance(ms);
    The<Chats>().Close(kTempChat);
    The<Loop>().Advance(5000);
    EXPECT_EQ(Delivered().size(), delivered) << ms;
  }
}

TEST_F(DocMessageTest, TheBubbleOffersItsActionsOnlyOnceItIsSent) {
  // The capitals check that the kind of document is found whatever the case of the extension.
  Element& bubble = Send(kGroupChat, L"sums.XLSX");
  EXPECT_EQ(bubble.Find(L"TitleExt")->Text(), L"Online spreadsheet");
  EXPECT_EQ(bubble.Find(L"Image")->Property("image"), L"Stashbayres:Stashbay\\excel_150x150.png");
  The<Loop>().Advance(610);
  EXPECT_EQ(bubble.Find(L"SendingProgress")->Property("value"), L"30");
  EXPECT_FALSE(bubble.Find(L"Translate")->Click());
  // This click must have no effect. The list of opened links below would otherwise hold two
  // entries.
  bubble.Find(L"Title")->Click();
  bubble.SendMouse(YKMessageId::ContextMenu);
  EXPECT_EQ(The<Desktop>().OpenMenu(), nullptr);

  ASSERT_EQ(Outcome(), L"Sent");
  for (const LPCWSTR name : {L"Title", L"Translate", L"Collet"}) bubble.Find(name)->Click();
  bubble.SendMouse(YKMessageId::ContextMenu);
  The<Desktop>().OpenMenu()->FindVisibleText(L"Revoke")->Click();

  const Documents& documents = The<Documents>();
  const CZQStringW link = LinkIn(Delivered().at(0).xml);
  EXPECT_THAT(documents.opened, ElementsAre(link));
  EXPECT_EQ(LinkIn(documents.forwarded.at(0).GetUtf8("bufXml")), link);
  EXPECT_EQ(documents.collected.at(0).GetString("strUrl"), link);
  EXPECT_EQ(documents.collected.at(0).GetInt("nCollectPointX"), 400);
  // The revoke request has to carry the very message pack that was stored, not a copy of its
  // content.
  EXPECT_EQ(documents.revoked.at(0).GetBag("DataMsg").GetInterface<IZQMsgPack>("iMsgPack"),
            The<Messages>().all.back().Pack());
}

TEST_F(DocMessageTest, AChatWithAnUnsentDocumentAsksBeforeItIsClosedOrCleared) {
  Send(kBuddyChat);
  Send(kDiscussion);
  EXPECT_TRUE(Chats::CanClose(kBuddyChat));
  EXPECT_FALSE(Chats::CanClose(kDiscussion));
  const Bag clearing = Bag::Create();
  The<Chats>().RaiseEvent(kBuddyChat, ChatEvent::MessagesCleared, clearing);
  EXPECT_TRUE(clearing.GetBool("bCancelClear"));

  // The chat goes away while its own question is on screen, so the code after the box must not
  // rely on the chat still being there.
  The<Dialogs>().onBox = [](const Box&) {
    The<Chats>().Close(kDiscussion);
    return IDYES;
  };
  EXPECT_TRUE(Chats::CanClose(kDiscussion));
  // Four questions were put but three boxes shown: closing the buddy chat passes without one,
  // while clearing it asks.
  EXPECT_EQ(The<Dialogs>().boxes.size(), 3u);

  Send(kDiscussion);
  ASSERT_EQ(Outcome(), L"Sent");
  // Once the document is sent there is nothing to lose, and the count of boxes stays at three.
  EXPECT_TRUE(Chats::CanClose(kDiscussion));
  EXPECT_EQ(The<Dialogs>().boxes.size(), 3u);
}

}  // namespace
