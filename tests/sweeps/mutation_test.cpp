// Servers, senders and pages that say nearly the right thing. The fixture finds what they make the
// plug-in write outside the chosen folder.
#include "devhost/app/cloud_page.h"
#include "devhost/app/disk_page.h"
#include "devhost/app/explorer.h"
#include "devhost/app/pictures.h"
#include "devhost/app/revoking.h"
#include "devhost/app/transfers.h"
#include "devhost/libs/bags.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/http/http_server.h"
#include "devhost/services/http/p2p_downloader.h"
#include "devhost/services/links.h"
#include "devhost/services/msg_decoder.h"
#include "devhost/services/requests.h"
#include "devhost/ui/desktop.h"
#include "tests/sweeps/seeded_test.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSize = 100;
constexpr size_t kMostMutations = 3;
constexpr int64_t kNumbers[] = {0,         1,          -1,        104,       -103,      -119,
                                INT32_MAX, UINT32_MAX, INT32_MIN, 1LL << 32, INT64_MAX, INT64_MIN};

class MutationTest : public SeededTest {
 protected:
  // The user agrees to everything, also to the name that a dialog proposes.
  void OnLogIn() override {
    SeededTest::OnLogIn();
    The<Dialogs>().AnswerBoxes(IDOK);
    The<Dialogs>().onFiles = [this](const FileQuestion& question) {
      return std::vector<CZQStringW>{(Chosen() / question.proposedName.View()).native()};
    };
  }

  // Half of them are paths that lead out.
  std::wstring HostileText() {
    const fs::path outside = Path(L"escaped.png");
    std::wstring toRoot;
    for (int depth = 0; depth < 12; ++depth) toRoot += L"..\\";
    const std::wstring paths[] = {L"..\\escaped.png",
                                  L"../../escaped",
                                  L"x\\..\\..\\escaped.mp4",
                                  toRoot + outside.relative_path().native(),
                                  outside.native(),
                                  L"OSRoot:" + outside.native(),
                                  L"..",
                                  L".. "};
    const std::wstring others[] = {L"",     L".",         L"/",
                                   L"NUL",  L"a:b",       L"%s%n%s",
                                   L"-1",   L"\xD800",    L"99999999999999999999",
                                   L"[{\"", {L"a\0b", 3}, std::wstring(5000, L'x')};
    return OneIn(2) ? Pick(paths) : Pick(others);
  }

  Bag Mutated(const Bag& bag) {
    for (size_t left = 1 + Below(kMostMutations); left > 0; --left) Mutate(bag);
    return bag;
  }

 private:
  void Mutate(const Bag& bag) {
    Members& members = MembersOf(bag);
    if (members.empty()) return;
    const auto member = std::next(members.begin(), Below(members.size()));
    OneIn(10) ? void(members.erase(member)) : Mutate(member->second);
  }

  void Mutate(const Array& array) {
    std::vector<Value>& elements = ElementsOf(array);
    if (elements.empty()) return;
    OneIn(5) ? elements.push_back(Pick(elements)) : Mutate(Pick(elements));
  }

  // Mostly the kind stays, or the value would hardly be read.
  void Mutate(Value& value) {
    if (OneIn(10)) {
      const Value kinds[] = {uint64_t{1}, CZQStringW(L"a"), Buffer::Create("\xFF"), Bag::Create(),
                             Array::Create()};
      value = Pick(kinds);
    } else if (const auto* bag = std::get_if<Bag>(&value)) {
      Mutate(*bag);
    } else if (const auto* array = std::get_if<Array>(&value)) {
      Mutate(*array);
    } else if (const auto* text = std::get_if<CZQStringW>(&value)) {
      value = Spoil(*text);
    } else if (const auto* bytes = std::get_if<Buffer>(&value)) {
      value = Buffer::Create(Util::Convert::Utf8FromWS(Spoil(bytes->Text())));
    } else {
      value = static_cast<uint64_t>(Pick(kNumbers));
    }
  }

  CZQStringW Spoil(const CZQStringW& text) {
    const CZQStringW kept =
        OneIn(2) ? CZQStringW() : text.Left(static_cast<int>(Below(text.View().size() + 1)));
    return kept + CZQStringW(HostileText());
  }
};

TEST_F(MutationTest, ServiceReplies) {
  constexpr wchar_t kFolderId[] = L"/minutes";
  ForEachSeed(4, [&] {
    const auto change = [this](Bag& reply) {
      if (OneIn(2)) Mutated(reply);
    };
    The<Requests>().Rewrite("ReqBody", change, SIZE_MAX);
    The<Chats>().Open();
    for (int i = 0; i < 3; ++i) {
      RequestUpload({NewFile(L"mine.bin", kSize)});
      RequestDownload(Share(NewFile(L"theirs.bin", kSize)));
      const CZQStringW folder = CZQStringW::Format(L"%s%d", kFolderId, i);
      for (const LPCWSTR name : {L"a.bin", L"b.bin"}) Share(NewFile(name, kSize), folder);
      RequestFolderDownload(folder, folder.Mid(1));
    }
    AwaitAllTasks();
    for (const SharedFile& file : The<GroupSpace>().Files()) {
      if (file.sender == kAlice) RevokeFromMenu(file);
    }
  });
}

// A folder's list is the one reply that names files, so it gets more than its share.
TEST_F(MutationTest, FolderLists) {
  ForEachSeed(3, [&] {
    const auto change = [this](Bag& reply) {
      for (const Bag& item : reply.GetBag("file_list_info_rsp").GetArray("rpt_item_list").Bags()) {
        Mutated(item.GetBag("file_info").Set("str_file_name", HostileText().c_str()));
      }
    };
    The<Requests>().Rewrite("file_list_info_req", change);
    for (int i = 0; i < 10; ++i) Share(NewFile(L"a.bin", kSize), L"/minutes");
    RequestFolderDownload(L"/minutes", L"Minutes");
    AwaitAllTasks();
  });
}

class MessageMutationTest : public MutationTest {
 protected:
  // With each of the places in which a message may name its file.
  Bag FormOf(const SharedFile& file) {
    const CZQStringW link = MakeGroupFileLink(file.RemotePath(), file.name);
    const Buffer parameter =
        MsgDecoder::Encode("quorvex.im.cs.cmd0x6ff.subcmd0xc00.MsgParamDownloadGroupSharedFile",
                           Mutated(Bag::Create().SetUtf8("bytes_target_url", link)));
    const Bag action = Bag::Create().Set("uint32_action_id", 5).Set("bytes_param", parameter);
    const Bag form = Messages::Describe(file).Set("rpt_bytes_abstact",
                                                  Array::Create().Append(Buffer::Create("100B")));
    if (OneIn(4)) form.Set("rpt_msg_resp_ctrl", Array::Create().Append(action));
    if (OneIn(4)) form.Set("bIsNotFromAmbo", true).Set("strUrl", link);
    return form;
  }

  void UsePicture(const SharedFile& file, const Message& message) {
    const Bag creation = Mutated(DescribePicture(file).Set("DataMsg", Bag::Create()));
    const RichPicture& picture = The<RichPictures>().Add(creation.Set("DataMsg", message.data));
    using enum PictureAction;
    for (const PictureAction action : {Download, DownloadAtOnce, Open, Forward, SaveToCloud}) {
      picture.Send(action);
    }
  }

  // A click may destroy the other parts.
  static void ClickEverything(const Message& message) {
    if (!message.Control()) return;
    std::vector<CComPtr<IYKElement>> parts;
    for (Element* part : message.Control()->Descendants()) parts.emplace_back(part->Owner());
    for (const auto& part : parts) {
      if (Element* element = Element::From(part)) element->Click();
    }
  }
};

TEST_F(MessageMutationTest, ChatMessages) {
  ForEachSeed(4, [&] {
    The<Chats>().Open();
    for (const LPCWSTR name : {L"a.bin", L"a.docx", L"a.png", L"a.mp4"}) {
      SharedFile file = Share(NewFile(name, kSize));
      if (OneIn(2)) file.name = HostileText();
      const Message& message = The<Messages>().Receive(file, Mutated(FormOf(file)));
      ClickEverything(message);
      The<ServerActions>().PushLink(MakeGroupFileLink(file.RemotePath(), file.name));
      AwaitAllTasks();
      ClickEverything(message);
      UsePicture(file, message);
      AwaitAllTasks();
    }
  });
}

class PageMutationTest : public MutationTest {
 protected:
  // `calls` is a list of [function, arguments]. An object among those is passed as its text.
  void CallAtRandom(WebControl& page, const std::string& calls, LPCWSTR onAdded) {
    const CZQStringW url = The<HttpServer>().Serve("/files/", {.body = "new bytes"});
    DropDragsInto(Chosen());
    const std::pair<LPCWSTR, CZQStringW> words[] = {
        {L"$url", url}, {L"$file", NewFile(L"a.bin", kSize).generic_wstring()}};
    CZQStringW text = Util::Convert::Utf8ToWS(calls);
    for (const auto& [word, meaning] : words) text = text.Replace(word, meaning);
    const Json::Value table = ParseScriptValue(Util::Convert::Utf8FromWS(text));
    ASSERT_FALSE(table.empty());

    for (int i = 0; i < kCalls; ++i) {
      const Json::Value& call = table[static_cast<int>(Below(table.size()))];
      Json::Value arguments = call[1];
      const auto added = page.CallsOf(onAdded);
      if (arguments[0] == "$task" && !added.empty())
        arguments[0] = ScriptText(added.back().arguments[0]);
      FillInNames(arguments);
      for (size_t left = Below(kMostMutations); left > 0; --left) Mutate(arguments);
      Invoke(page, Util::Convert::Utf8ToWS(call[0].asString()), arguments);
      The<Loop>().RunUntilIdle();
    }
  }

 private:
  static constexpr int kCalls = 60;

  void Invoke(WebControl& page, const CZQStringW& function, const Json::Value& list) const {
    std::vector<Json::Value> arguments;
    for (const Json::Value& value : list) {
      arguments.push_back(value.isObject() ? Json::FastWriter().write(value) : value);
    }
    // Here it is the page's job to name the place.
    constexpr size_t kTarget = 4;
    if (function == L"RawDownloadFile" && arguments.size() > kTarget) {
      arguments[kTarget] = ScriptPath(Chosen() / std::to_wstring(page.calls.size()));
    }
    page.Invoke(function, arguments);
  }

  // A name decides where a file goes, and mutations alone would too seldom hit it.
  void FillInNames(Json::Value& value) {
    if (value == "$name") value = OneIn(2) ? ScriptText(HostileText()) : "a.txt";
    for (Json::Value& member : value) FillInNames(member);
  }

  void Mutate(Json::Value& value) {
    if (value.isArray() && OneIn(5)) {
      value.resize(static_cast<UINT>(Below(value.size() + 3)));
    } else if ((value.isArray() || value.isObject()) && !value.empty() && !OneIn(10)) {
      auto member = value.begin();
      for (size_t skip = Below(value.size()); skip > 0; --skip) ++member;
      Mutate(*member);
    } else if (value.isString() && !OneIn(4)) {
      value = ScriptText(HostileText());
    } else {
      const Json::Value kinds[] = {Json::Int64{Pick(kNumbers)},
                                   Json::Int64{Pick(kNumbers)},
                                   1e300,
                                   true,
                                   ScriptText(HostileText()),
                                   Json::nullValue,
                                   Json::arrayValue};
      value = Pick(kinds);
    }
  }
};

constexpr char kDiskPageCalls[] = R"([
  ["ClickDownload", ["$url", "9", "$name"]],
  ["DragDownload", ["$url", "9", "$name"]],
  ["DragMultiFileDownload", [[["$name", "9", "$url"], ["$name", "9", "$url"]]]],
  ["AbortDownload", ["$task"]],
  ["AllowShowMessage", [true]], ["PageLoadComplete", [true]], ["InstallCirrum", []],
  ["MsgBox_Alert", ["Title", "Text", 2]], ["MsgBox_Confirm", ["Title", "Text", 3]]
])";

TEST_F(PageMutationTest, DiskPageCalls) {
  ForEachSeed(2, [&] {
    CallAtRandom(OpenDiskPage(), kDiskPageCalls, L"_kz_on_add_task");
    EXPECT_TRUE(The<Loop>().RunUntil([] { return The<P2PDownloader>().IsIdle(); }));
  });
}

constexpr char kCloudPageDownloads[] = R"([
  ["ClickDownload", ["$url", "9", "$name", "icon", "a=b", true]],
  ["RawDownloadFile", ["$url", "9", "$name", "icon", "", "a=b", false]],
  ["DragDownload", ["$url", "9", "$name", "icon", "a=b"]],
  ["DragMultiFileDownload",
   [{"param": [{"url": "$url", "size": "9", "name": "$name", "thumUrl": "icon"}]}]],
  ["DragFiles", [{"filesInfo": [{"url": "$url", "size": "9", "name": "$name", "fleId": "1"}]}]],
  ["DragFiles", [{"enablePackDownload": 1, "packInfo": {"url": "$url", "name": "$name"},
                  "filesInfo": [{"url": "$url", "name": "f", "fleId": "1", "isFolder": 1}]}]],
  ["PauseDownload", ["$task"]], ["ResumeDownload", ["$task"]], ["AbortDownload", ["$task"]],
  ["OpenFileDirectory", ["$task", "$file", "$name"]]
])";

constexpr char kCloudPageOthers[] = R"([
  ["FileSign", ["$file"]], ["StopFileSign", [1]], ["StopUpload", [1]], ["ReleaseLocal", ["1"]],
  ["UploadFile", ["cloud.example", 80, "key", "sha", "$file", "id", "1"]],
  ["UploadFileV2", ["cloud.example", 80, "key", "sha", "$file", "id", "1", 0, 0]],
  ["UploadFileV3", ["cloud.example", 80, "key", "sha", "id", 0, 1]],
  ["ResumeFile", ["cloud.example", 80, "key", "sha", "$file", "id", 1, "0"]],
  ["ResumeFileLocal", ["1"]], ["GetFileSize", ["$file"]], ["GetFileSizeString", ["$file"]],
  ["SelectFile", []], ["SelectFiles", []], ["SelectFolder", ["", 2]], ["BrowserForFolder", []],
  ["AsyncSelectFolder", ["", 2, ""]], ["CancelAsyncSelectFolder", [1]],
  ["GetFolderFilesCount", ["1"]], ["GetFolderFilesInfo", ["1", 0, 10]],
  ["ReleaseFolderFilesData", ["1"]], ["OpenFile", ["$file"]],
  ["PreviewImage", ["$url"]], ["PreviewDocument", ["dir", "id", "a.doc", "9"]],
  ["IsCanPreviewImage", ["a.png"]], ["IsCanPreviewDocument", ["a.doc"]],
  ["SetEnable", ["PromptDownloadFail", true]], ["AllowShowMessage", [true]],
  ["MsgBox_Alert", ["Title", "Text", 2]], ["MsgBox_Confirm", ["Title", "Text", 3]],
  ["PageLoadComplete", [true]], ["windowFunctionMounted", ["a"]], ["InstallCirrum", []],
  ["FlashEnable", []], ["GetSupportFunctions", []], ["GetVersion", []], ["GetLoginData", []]
])";

TEST_F(PageMutationTest, CloudPageCalls) {
  constexpr wchar_t kAdded[] = L"PXCLIENT_AddDownloadTask";
  ForEachSeed(2, [&] {
    WebControl& page = OpenCloudPage();
    The<Dialogs>().AnswerBoxes(IDYES);
    CallAtRandom(page, kCloudPageOthers, kAdded);
    CallAtRandom(page, kCloudPageDownloads, kAdded);

    std::set<CZQStringW> running;
    for (const ScriptCall& call : page.CallsOf(kAdded)) running.insert(call.arguments[0]);
    for (const CZQStringW& id : running) page.Invoke(L"ResumeDownload", {ScriptText(id)});
    const auto realTime = The<Loop>().BeginBackgroundWork();
    EXPECT_TRUE(The<Loop>().RunUntil([&] {
      for (const LPCWSTR end :
           {L"PXCLIENT_OnDownloadTaskCompleted", L"PXCLIENT_OnDownloadTaskCancel"}) {
        for (const ScriptCall& call : page.CallsOf(end)) running.erase(call.arguments[0]);
      }
      return running.empty();
    }));
  });
}

}  // namespace
