// The fixture of the group-file control's tests: the real plug-in, with the group's chat open.
#pragma once

#include "devhost/app/message_card.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/file_actions.h"
#include "devhost/services/reports.h"
#include "devhost/services/transfer/transfers.h"
#include "devhost/ui/desktop.h"
#include "host/group_share.h"
#include "host/task_ctrl.h"
#include "tests/support/host_test.h"

// Logs a user in with an empty chat and gives the tests ways to fill it and look inside. Messages
// come from another member's share, the user's own upload or a hand-made form; the waits then run
// the shared loop until a card shows the wanted state. The remaining helpers reach past the card
// to the control and its COM object, whose state no card text shows. The constants are text keys,
// not the words on screen.
inline constexpr wchar_t kDownloadLink[] = L"GroupFileShare_Download";
inline constexpr wchar_t kSaveAsLink[] = L"GroupFileShareDown_DownloadSaveAs";
inline constexpr wchar_t kOpenLink[] = L"GroupFileShareDown_DownloadOpen";
inline constexpr wchar_t kOpenFolderLink[] = L"GroupFileShareDown_DownloadOpenDir";
inline constexpr wchar_t kPauseLink[] = L"GroupFileShare_Pause";
inline constexpr wchar_t kContinueLink[] = L"GroupFileShare_Continue";
inline constexpr wchar_t kCancelLink[] = L"GroupFileShareDown_DownloadCancel";
inline constexpr wchar_t kDownloadedText[] = L"GroupFileShareDown_DownloadSucess";
inline constexpr wchar_t kUploadedText[] = L"GroupFileShare_UploadSucess";

class FileControlTest : public PluginTest {
 protected:
  static constexpr uint64_t kFileSize = 400 * kKiB;

  // Derived fixtures call this first, then add their own settings. The folder has to exist before
  // it becomes the root for received files; create_directories does not mind one that is already
  // there.
  void OnLogIn() override {
    PluginTest::OnLogIn();
    std::filesystem::create_directories(Path("received"));
    The<FileSystem>().SetRoot(kReceivedFilesRoot, Path("received"));
    The<Chats>().Open();
  }

  // Bob shares a file.
  SharedFile Offer(const CZQStringW& name = L"data.bin") const {
    // Each offer writes to the same source path, so tests compare a download with that one file
    // whatever name was shared.
    return The<GroupSpace>().Share(WriteNoise(Path("source"), kFileSize), {name}).value();
  }
  // The user downloads it too.
  SharedFile OfferAndDownload(const CZQStringW& name = L"data.bin") const {
    const SharedFile file = Offer(name);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(CardOf(file).Click(kDownloadLink));
    EXPECT_TRUE(WaitUntilItSays(CardOf(file), kDownloadedText));
    return file;
  }
  // Returns as soon as the upload's message is shown.
  const Message& StartUpload(const std::filesystem::path& name = "mine.bin") const {
    const auto& messages = The<Messages>().all;
    const size_t before = messages.size();
    // The last argument grows with the message count, so uploads in a row do not pass the same
    // one.
    const Array paths = Array::Of({WriteNoise(Path(name), kFileSize, before + 2).native()});
    The<Core>().Notify(&IGroupShareExt::UploadFilesEx, kGroupUin,
                       Bag::Create().Set("uploadFiles", paths));
    EXPECT_TRUE(The<Loop>().RunUntil([&] { return messages.size() > before; }));
    return messages.back();
  }
  // A message that no file of the group's stands behind.
  static const Message& Receive(const Bag& form) {
    return The<Messages>().Receive({.id = GroupSpace::NewId(), .random = 1}, form);
  }

  static bool WaitUntilItSays(const MessageCard& card, LPCWSTR stateKey) {
    return The<Loop>().RunUntil([&] { return card.Says(stateKey); });
  }
  // Progress moves in steps and may jump past the exact number, hence at least.
  static bool WaitForPercent(const MessageCard& card, int percent) {
    return The<Loop>().RunUntil([&] { return card.Percent() >= percent; });
  }

  static Element& ControlOf(const SharedFile& file) {
    return *The<Messages>().Find(file)->Control();
  }
  static Element& FileArea(const Element& control) { return *control.Find(L"file_info_area"); }
  static Element& MoreButton(const Element& control) {
    return *control.Find(L"group_share_ctrl")->Children().back();
  }
  // The caller owns the reference returned; unless it is kept, it is released at the end of the
  // statement.
  static CComPtr<IGroupFileTaskCtrl> TaskCtrl(Element& control) {
    return Query<IGroupFileTaskCtrl>(control.Owner());
  }
  static CZQStringW RemotePathOf(Element& control) {
    Bag info;
    TaskCtrl(control)->GetCtrlInfo(info.Put());
    return info.GetString("remotePath");
  }

  static std::vector<CZQStringW> BoxTexts() {
    std::vector<CZQStringW> texts;
    for (const Box& box : The<Dialogs>().boxes) texts.push_back(box.text);
    return texts;
  }
  CZQStringW Received(const std::filesystem::path& name) const {
    return Path("received" / name).native();
  }
};
