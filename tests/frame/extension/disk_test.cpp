// The disk component, behind its entry in the app box.
#include "devhost/services/app_box.h"
#include "devhost/services/contacts.h"
#include "devhost/services/disk_client.h"
#include "devhost/services/installer.h"
#include "host/disk_component.h"
#include "tests/frame/extension/extension_test.h"

namespace {

class DiskTest : public ExtensionTest {
 protected:
  static DiskClient& Disk() { return The<DiskClient>(); }

  // Any program beside the host can stand for the disk client.
  static void InstallClient() { The<Resources>().SetText(L"MivoDiskReleasePath", L"Stashbay.dll"); }
  static void Open() {
    const DWORD appId = app_box::Entry(CLSID_CStashbayExt).GetDWord("app_id");
    EXPECT_HR(app_box::Open(CLSID_CStashbayExt, appId), S_OK);
  }
  static void OpenInstalled() {
    InstallClient();
    Open();
    The<Loop>().RunUntilIdle();
  }
};

TEST_F(DiskTest, TheControlIsStartedOnceAndReadsTheUsersState) {
  InstallClient();
  The<Contacts>().SetVipLevel(3);
  Open();
  Open();
  The<Loop>().RunUntilIdle();
  EXPECT_EQ(Disk().starts, 1);
  EXPECT_EQ(Disk().shows, 0);
  ASSERT_EQ(Disk().users.size(), 1u);
  EXPECT_EQ(Disk().users[0].nickname, L"Alice");
  EXPECT_EQ(Disk().users[0].state, L"10001,10,3");
  EXPECT_EQ(Disk().users[0].signature, Util::Misc::Get32ByteValueAddedSign());

  Sink<IZQTrellinEntityExt>(kAppBoxEntityPoint)->OnActiveApp(GUID{});
  EXPECT_EQ(Disk().starts, 1);
  EXPECT_EQ(Disk().shows, 1);
}

TEST_F(DiskTest, TheStateFollowsTheUserAndTheControlsQuestions) {
  OpenInstalled();
  Disk().users.clear();
  The<Core>().Notify(&IZQContactIMStatusEvtExt::OnContactIMStatusEvt,
                     ContactEventKind::StatusChanged, kBob, nullptr);
  Disk().component->AskForState(kBob);
  The<Core>().Notify(&IZQSignatureEventExt::OnSignatureChange, 0, 0, 0, 0);
  The<Account>().SetOnline(false);
  ASSERT_EQ(Disk().users.size(), 3u);
  EXPECT_EQ(Disk().users[0].nickname, L"Bob");
  EXPECT_EQ(Disk().users[1].state, L"10001,10,0");
  EXPECT_EQ(Disk().users[2].state, L"10001,20,0");
  EXPECT_EQ(Disk().users[2].signature, L"");
}

TEST_F(DiskTest, ReportsAreDecipheredAndWithoutTheCipherNoStateLeaves) {
  OpenInstalled();
  Disk().component->Report(L"0x1234");
  The<Faults>().Fail("cipher.encrypt");
  Disk().component->Report(L"0x5678");
  Disk().component->AskForState(kAlice);
  EXPECT_EQ(The<Reports>().Count(0x1234), 1u);
  EXPECT_EQ(The<Reports>().Count(0x5678), 1u) << "a plain text goes as it came";
  EXPECT_EQ(Disk().users.size(), 1u);
}

TEST_F(DiskTest, AMissingClientIsInstalledAndTheControlStartedAgain) {
  Open();
  The<Loop>().Advance(99);
  EXPECT_THAT(The<Installer>().requests, IsEmpty());
  The<Loop>().Advance(1);
  EXPECT_EQ(Disk().resets, 1);
  EXPECT_EQ(The<Reports>().Count(0x8002531), 1u);
  ASSERT_EQ(The<Installer>().requests.size(), 1u);
  const Bag request = The<Installer>().requests[0];
  EXPECT_EQ(request.GetString("strExePara"),
            L"/S -InstallDir=\"" + Util::Sys::GetProgramBinDir(kPluginName) + L"\"");

  InstallClient();
  Installer::Finish(L"Other");
  EXPECT_EQ(Disk().starts, 1);
  Installer::Finish(request.GetString("strServerMoudleName"));
  The<Loop>().RunUntilIdle();
  ASSERT_EQ(Disk().users.size(), 1u);
  EXPECT_EQ(Disk().users[0].nickname, L"Alice");
}

TEST_F(DiskTest, AFailedLoadOrConnectionIsTriedAgainAtTheNextActivation) {
  The<Faults>().Fail("com.load", 1);
  The<Faults>().Fail("disk.connect", 1);
  OpenInstalled();
  EXPECT_FALSE(Disk().component);
  OpenInstalled();
  The<Account>().SetOnline(true);
  EXPECT_EQ(Disk().starts, 0);
  EXPECT_THAT(Disk().users, IsEmpty()) << "there is no key yet";

  OpenInstalled();
  EXPECT_EQ(Disk().users.size(), 1u);
  The<Plugin>().ReleaseComponents();
  EXPECT_EQ(Disk().resets, 1);
  EXPECT_FALSE(Disk().component);
}

TEST_F(DiskTest, TheKeyDependsOnTheUserAndTheRandomNumber) {
  const CZQStringW text = std::wstring_view(L"a\0b", 3);
  const CZQStringW sealed = DiskCipher(kAlice, 65534).EncryptText(text).value();
  EXPECT_EQ(DiskCipher(kAlice, 65534).DecryptText(sealed), text);
  EXPECT_NE(DiskCipher(kBob, 65534).DecryptText(sealed), text);
  EXPECT_NE(DiskCipher(kAlice, 65533).DecryptText(sealed), text);
}

TEST_F(DiskTest, TheEntryNeedsAContextAndIsRefreshedForTheUsersOwnMembership) {
  EXPECT_HR(Sink<IAppLogicExt>()->OnAppActive(1018, Bag::Create(), nullptr), E_FAIL);
  EXPECT_FALSE(Disk().component);

  const Array others = Array::Create().Append(Bag::Create().Set("dwUin", kBob));
  The<Core>().Notify(&IZQIMContactFlagEvent::OnIMContactFlagChange, ContactFlagKind::Membership,
                     others, ContactFlag::Vip);
  EXPECT_THAT(The<Core>().Notifications(), IsEmpty());
  The<Contacts>().SetVipLevel(1);
  ASSERT_EQ(The<Core>().Notifications().size(), 1u);
  EXPECT_EQ(The<Core>().Notifications()[0].first, kAppBoxEntityPoint);
}

}  // namespace
