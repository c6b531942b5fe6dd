// The main extension's roads to the cloud drive, the disk page's window and the online documents.
#include "devhost/app/cloud_page.h"
#include "devhost/libs/log.h"
#include "devhost/services/app_box.h"
#include "devhost/services/documents.h"
#include "devhost/services/input_box.h"
#include "devhost/ui/rich_edit.h"
#include "frame/hostsdk/relay.h"
#include "host/element_ext.h"
#include "tests/frame/extension/extension_test.h"

namespace {

// The objects of a rich edit that holds one file, and also that file.
class EmbeddedFile : public CComObjectRoot,
                     public IWBRichOleObject,
                     public IWBRichFileObject,
                     public IRichEditOle {
 public:
  static constexpr LONG kPosition = 5;

  COM_MAP(IWBRichOleObject, IWBRichFileObject);

  explicit EmbeddedFile(const CZQStringW& path) : m_path(path) {}

  STDMETHODIMP GetFileInfo(tagRichFileInfo* info) override {
    return Give(&info->localPath, m_path);
  }
  // Nothing but the IUnknown of an embedded object is used.
  STDMETHODIMP GetObject(LONG index, REOBJECT* object, DWORD) override {
    if (index != LONG(REO_IOB_USE_CP) || object->cp != kPosition) return E_INVALIDARG;
    return Give(&object->poleobj, reinterpret_cast<IOleObject*>(KeepAlive().Detach()));
  }

#define UNUSED(Name, arity) RELAY_METHOD(IRichEditOle, Name, arity, Unused)
  UNUSED(GetClientSite, 1);
  UNUSED(GetObjectCount, 0);
  UNUSED(GetLinkCount, 0);
  UNUSED(InsertObject, 1);
  UNUSED(ConvertObject, 3);
  UNUSED(ActivateAs, 2);
  UNUSED(SetHostNames, 2);
  UNUSED(SetLinkAvailable, 2);
  UNUSED(SetDvaspect, 2);
  UNUSED(HandsOffStorage, 1);
  UNUSED(SaveCompleted, 2);
  UNUSED(InPlaceDeactivate, 0);
  UNUSED(ContextSensitiveHelp, 1);
  UNUSED(GetClipboardData, 3);
  UNUSED(ImportDataObject, 3);

 private:
  template <auto>
  HRESULT Unused(const auto&...) {
    return E_NOTIMPL;
  }

  const CZQStringW m_path;
};

class NeighboursTest : public ExtensionTest {
 protected:
  // The user has right-clicked a message with a file in it.
  Bag FileItem(ChatId chat) const {
    const auto file = Make<EmbeddedFile>(L"OSRoot:\\" + File(L"a.txt").native());
    auto& edit = static_cast<RichEdit&>(*The<Chats>().Open(chat).Find(L"ShowMsgRichEdit"));
    edit.objects = file;
    edit.item = {EmbeddedFile::kPosition - 2, EmbeddedFile::kPosition + 1};
    const Bag data = Bag::Create()
                         .SetInterface("RichEditOle", file->KeepAlive())
                         .SetInterface("RichEditFrom", edit.Owner());
    return Bag::Create()
        .Set("ItemData", data)
        .Set("dwChatFrameID", chat.uin)
        .Set("nChatFrameType", chat.type);
  }

  static CComPtr<IYKElementExt> Menu() { return Sink<IYKElementExt>(kMessageMenuPoint); }
  static CZQStringW MenuText(const Bag& item) {
    Bag properties;
    Menu()->GetProperties(kMessageMenuPoint, item, properties.Put());
    return properties.GetString("text");
  }
};

TEST_F(NeighboursTest, OnlyAPlainFileOffersSavingToTheCloudDrive) {
  const Bag item = FileItem(kGroupChat);
  EXPECT_EQ(MenuText(item), Text(L"IDS_Cirrum_SaveToCirrum"));
  for (const LPCSTR flag : {"bAnonymousMsg", "bsIsStoreFace", "bIsSmallEmoji"}) {
    EXPECT_EQ(MenuText(item.Clone().Set(flag, true)), L"") << flag;
  }
  EXPECT_EQ(MenuText(Bag::Create().Set("ItemData", Bag::Create())), L"");
  item.GetBag("ItemData").Set("bIsInCombineMsg", true);
  EXPECT_EQ(MenuText(item), L"");
}

TEST_F(NeighboursTest, SavingOpensTheCloudDriveAtTheChatsKindOfFiles) {
  const auto choose = [](const Bag& item) {
    Menu()->OnEvent(kMessageMenuPoint, ElementExtEvent::Chosen, nullptr, item);
  };
  choose(FileItem(kGroupChat).Set("dwChatFrameID", kOtherUin));
  const Bag pastTheFile = FileItem(kGroupChat);
  static_cast<RichEdit*>(The<Chats>().Window()->Find(L"ShowMsgRichEdit"))->item.cpMax--;
  choose(pastTheFile);
  EXPECT_FALSE(CloudPage());

  const std::pair<ChatId, LPCWSTR> kCases[] = {{kGroupChat, L"/group?"},
                                               {{kBob, ChatType::Buddy}, L"/own?"}};
  for (const auto& [chat, page] : kCases) {
    choose(FileItem(chat));
    ASSERT_TRUE(CloudPage());
    EXPECT_GT(CloudPage()->Url().Find(page), 0);
    CloudPage()->Root().Owner()->Close();
  }
}

TEST_F(NeighboursTest, TheDiskPagesWindowIsKeptUntilItCloses) {
  const auto open = [] {
    EXPECT_HR(app_box::Open(CLSID_CStashbayExt, 1013), S_OK);
    return The<Desktop>().Windows().back();
  };
  Element* const first = open();
  first->Hide(true);
  EXPECT_EQ(open(), first);
  EXPECT_TRUE(first->Visible());
  ASSERT_EQ(The<Desktop>().Windows().size(), 2u);

  first->Owner()->Close();
  EXPECT_TRUE(WebControl::In(*open()));
  EXPECT_EQ(The<Desktop>().Windows().size(), 2u);

  const auto entity = Sink<IZQTrellinEntityExt>(kAppBoxEntityPoint);
  CComPtr<IYKElement> another;
  EXPECT_HR(entity->OnGetAppWin(GUID{}, another.Put()), E_INVALIDARG);
  EXPECT_HR(entity->OnGetAppWin(ATL::Guid("CC188A56-2A72-417A-9ECD-2BB362507AF5"), another.Put()),
            S_OK);
  EXPECT_EQ(The<Desktop>().Windows().size(), 3u);
}

TEST_F(NeighboursTest, AFileMarkedAsADocumentIsConvertedAndNotUploaded) {
  const InputItem document = {.path = File(L"plan.docx").native(), .asDocument = true};
  The<InputBox>().Of() = {{L"text"}, document, {.path = File(L"a.txt").native()}};
  The<InputBox>().Send();
  Settle();
  EXPECT_THAT(SharedNames(), Contains(L"a.txt"));
  EXPECT_EQ(The<Documents>().requests.size(), 1u);

  The<Core>().Withdraw(IID_IDocMsgMgr);
  The<InputBox>().Of() = {document};
  The<InputBox>().Send();
  Settle();
  EXPECT_TRUE(The<Log>().Contains(L"get IDocMsgMgr fail"));
}

}  // namespace
