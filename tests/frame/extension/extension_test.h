// The main extension in a client whose group chat is open, and a second group beside it.
#pragma once

#include "devhost/services/account.h"
#include "devhost/services/chats.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/group_share.h"
#include "devhost/services/groups.h"
#include "devhost/services/reports.h"
#include "devhost/services/requests.h"
#include "devhost/services/transfer/group_file_server.h"
#include "devhost/services/transfer/task_events.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

class ExtensionTest : public PluginTest {
 protected:
  static constexpr DWORD kOtherUin = kGroupUin + 1;
  static constexpr DWORD kOtherCode = kGroupCode + 1;
  static constexpr ChatId kOtherChat = {kOtherUin, ChatType::Group};

  void OnLogIn() override {
    PluginTest::OnLogIn();
    The<Groups>().groups[kOtherUin] = {kOtherCode};
    The<Chats>().Open();
  }

  template <class Interface>
  static CComPtr<Interface> Sink(REFGUID point = __uuidof(Interface)) {
    return The<Plugin>().Extension<Interface>(CLSID_CStashbayExt, point);
  }
  // The main extension registers before anybody else.
  static CComPtr<IGroupShareExt> Share() {
    return The<Core>().Extensions<IGroupShareExt>().front();
  }

  // A small file whose bytes are its name.
  std::filesystem::path File(const CZQStringW& name) const {
    return WriteBytes(Path(name.View()), Util::Convert::Utf8FromWS(name));
  }

  static HRESULT UploadDirectly(const std::filesystem::path& file, DWORD uin = kGroupUin,
                                bool forwarded = false, CComPtr<IGroupShareExt> share = Share()) {
    return share->GroupDirectUploadFile(uin, Bag::Create()
                                                 .Set("arrFilePath", Array::Of({file.native()}))
                                                 .Set("bForwardUpload", forwarded));
  }

  // Long enough for a small transfer, and shorter than a request's time-out.
  static void Settle() { The<Loop>().Advance(2000); }

  static std::vector<CZQStringW> SharedNames(DWORD uin = kGroupUin) {
    std::vector<CZQStringW> names;
    for (const SharedFile& file : The<GroupSpace>().Files(uin)) names.push_back(file.name);
    std::ranges::sort(names, {}, &CZQStringW::View);
    return names;
  }

  static std::vector<CZQStringW> BoxTexts() {
    std::vector<CZQStringW> texts;
    for (const Box& box : The<Dialogs>().boxes) texts.push_back(box.text);
    return texts;
  }
};
