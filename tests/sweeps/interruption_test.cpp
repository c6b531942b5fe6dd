// Each kind of transfer is run again and again, and disturbed at a later point each time.
#include <random>

#include "devhost/app/cloud_page.h"
#include "devhost/app/disk_page.h"
#include "devhost/app/doc_sending.h"
#include "devhost/app/explorer.h"
#include "devhost/app/transfers.h"
#include "devhost/libs/file_system.h"
#include "devhost/services/chat_sessions.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/documents.h"
#include "devhost/services/group_share.h"
#include "devhost/services/http/http_server.h"
#include "devhost/services/http/p2p_downloader.h"
#include "devhost/services/transfer/transfers.h"
#include "devhost/ui/desktop.h"
#include "tests/support/host_test.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSize = 2 * kKiB;
constexpr uint64_t kRate = 20 * kKiB;  // Two chunks for a file.
constexpr uint64_t kLateAnswerMs = 5000;

// They have the names that a transfer would like for itself.
constexpr LPCWSTR kEarlierFiles[] = {L"plan.docx", L"plan.tmp", L"Minutes\\plan.docx",
                                     L"Minutes\\plan.tmp"};
constexpr char kEarlierBytes[] = "the user's own";
// The one that a download may be saved onto, once the user has agreed to replace it.
constexpr LPCWSTR kReplaceable = kEarlierFiles[0];

enum class Told { Nothing, Success, Failure };

// A box that asks is no answer yet; one that only tells is.
bool IsToldInABox() {
  return std::ranges::any_of(The<Dialogs>().boxes,
                             [](const Box& box) { return (box.type & MB_TYPEMASK) == MB_OK; });
}

// One transfer, in a folder of its own, as the user starts it and sees it end.
class Scenario {
 public:
  explicit Scenario(const fs::path& folder) : m_folder(folder) {
    for (const LPCWSTR name : kEarlierFiles) WriteBytes(UserFolder() / name, kEarlierBytes);
    The<FileSystem>().SetRoot(kReceivedFilesRoot, UserFolder());
    AddOriginal(L"plan.docx");
  }
  virtual ~Scenario() = default;

  // Open also forgets what the user was told of an earlier attempt.
  virtual void Open() = 0;
  virtual void Start() = 0;
  virtual void Close() {
    EXPECT_TRUE(Chats::CanClose());
    The<Chats>().Close();
  }

  virtual bool RunUntil(const std::function<bool()>& done) const {
    return The<Loop>().RunUntil(done);
  }

  virtual Told UserIsTold() const = 0;
  // The call that failed may be the very one through which the user would have heard.
  virtual bool IsOver() const {
    const auto hit = The<Faults>().Hit();
    return UserIsTold() != Told::Nothing ||
           ((hit == "web.script" || hit == "ui.layout") && HasArrived());
  }
  virtual bool HasArrived() const {
    const auto saved = NewFiles();
    return std::ranges::all_of(m_originals, [&](const auto& original) {
      return std::ranges::count(saved, original.second, ReadBytes) > 0;
    });
  }

  // A file that the user agreed to replace holds either the earlier bytes or the whole new file.
  void ExpectNoHarm() const {
    for (const LPCWSTR name : kEarlierFiles) {
      const fs::path path = UserFolder() / name;
      if (path == m_replaceable) {
        EXPECT_TRUE(exists(path)) << path << " is gone";
      } else {
        EXPECT_EQ(ReadBytes(path), kEarlierBytes) << fs::path(name);
      }
    }
    for (const auto& [path, bytes] : m_originals) EXPECT_TRUE(ReadBytes(path) == bytes) << path;
    for (const fs::path& file : NewFiles()) {
      EXPECT_TRUE(IsWhole(file) || file.extension() != L".docx") << file << " only looks finished";
    }
  }

 protected:
  fs::path UserFolder() const { return m_folder / L"user"; }
  fs::path Original() const { return m_originals.front().first; }
  void AgreeToReplace(LPCWSTR name) { m_replaceable = UserFolder() / name; }

  // The bytes differ from run to run, or the server would know them already.
  fs::path AddOriginal(LPCWSTR name) {
    const fs::path path = m_folder / name;
    m_originals.emplace_back(path, ReadBytes(WriteNoise(path, kSize, hash_value(path))));
    return path;
  }

 private:
  bool IsWhole(const fs::path& file) const {
    return std::ranges::count(std::views::values(m_originals), ReadBytes(file)) > 0;
  }

  // With the replaceable file once it no longer holds the earlier bytes.
  std::vector<fs::path> NewFiles() const {
    std::vector<fs::path> files;
    for (const CZQStringW& name : FilesUnder(UserFolder())) {
      const fs::path path = UserFolder() / name.View();
      if (std::ranges::count(kEarlierFiles, name.View()) == 0 ||
          (path == m_replaceable && ReadBytes(path) != kEarlierBytes)) {
        files.push_back(path);
      }
    }
    return files;
  }

  const fs::path m_folder;
  std::vector<std::pair<fs::path, std::string>> m_originals;
  fs::path m_replaceable;
};

class GroupTransfer : public Scenario {
 public:
  using Scenario::Scenario;
  ~GroupTransfer() override {
    for (const SharedFile& file : The<GroupSpace>().Files()) The<GroupSpace>().Remove(file);
  }

  void Open() override {
    The<Uploader>().rate = The<Downloader>().rate = kRate;
    The<Chats>().Open();
    The<TaskEvents>().history.clear();
    The<Dialogs>().boxes.clear();
    The<GroupShare>().abortedUploads.clear();
  }

  // The first task is the one that was asked for. A folder ends with a list of what it lacks.
  Told UserIsTold() const override {
    const auto tasks = The<TaskEvents>().OfType(GroupShareEventType::NewTask);
    const bool refused = IsToldInABox() || !The<GroupShare>().abortedUploads.empty();
    if (tasks.empty()) return refused ? Told::Failure : Told::Nothing;
    for (const TaskEvent& event : The<TaskEvents>().history) {
      if (!event.IsEnd() || event.TaskId() != tasks.front().GetDWord("taskId")) continue;
      const bool complete = event.type == GroupShareEventType::TaskComplete;
      return complete && !event.data.GetArray("failedFiles") ? Told::Success : Told::Failure;
    }
    return Told::Nothing;
  }

 protected:
  // A card's word for a success counts, whatever the events say.
  Told ToldByCardOrEvents(LPCWSTR successKey) const {
    const auto says = [=](const Message& message) {
      return MessageCard(&message).Says(successKey);
    };
    return std::ranges::any_of(The<Messages>().all, says) ? Told::Success
                                                          : GroupTransfer::UserIsTold();
  }
};

class Upload : public GroupTransfer {
 public:
  using GroupTransfer::GroupTransfer;

  void Start() override { RequestUpload({Original()}); }
  Told UserIsTold() const override { return ToldByCardOrEvents(L"GroupFileShare_UploadSucess"); }
  // A request for a group that the host itself disowns is ignored.
  bool IsOver() const override {
    return Scenario::IsOver() || The<Faults>().Hit() == "group.object";
  }
  bool HasArrived() const override {
    return std::ranges::any_of(The<GroupSpace>().Files(), [this](const SharedFile& file) {
      return HaveSameBytes(The<FileStore>().PathOf(file.hashes.sha1), Original());
    });
  }
};

class Download : public GroupTransfer {
 public:
  explicit Download(const fs::path& folder, SharedFile shared = {})
      : GroupTransfer(folder), m_file(The<GroupSpace>().Share(Original(), shared).value()) {}

  void Start() override { RequestDownload(m_file); }
  Told UserIsTold() const override {
    return ToldByCardOrEvents(L"GroupFileShareDown_DownloadSucess");
  }

 protected:
  const SharedFile m_file;
};

// From the file's control, by "Save as" onto a file of the user's, which the user agrees to
// replace.
class SaveOntoEarlier : public Download {
 public:
  explicit SaveOntoEarlier(const fs::path& folder) : Download(folder) {
    AgreeToReplace(kReplaceable);
  }

  void Open() override {
    Download::Open();
    The<Dialogs>().ChooseFiles({UserFolder() / kReplaceable});
    The<Dialogs>().AnswerBoxes(IDOK);
  }
  // A card that shows a failure offers the received-files folder only, so then the file list does.
  void Start() override {
    if (!CardOf(m_file).Click(L"GroupFileShareDown_DownloadSaveAs")) {
      RequestDownload(m_file, false);
    }
  }
};

// The user drags the file out of its control into a folder of theirs, and tries so at every step
// of the download.
class ControlDrag : public Download {
 public:
  explicit ControlDrag(const fs::path& folder) : Download(folder, {.name = L"notes.docx"}) {}

  void Open() override {
    Download::Open();
    DropDragsInto(DropFolder());
    m_dropped.reset();
  }
  bool RunUntil(const std::function<bool()>& done) const override {
    return Download::RunUntil([&] {
      if (!m_dropped) TryToDrag();
      return done();
    });
  }
  Told UserIsTold() const override {
    if (!m_dropped) return Told::Nothing;
    return *m_dropped ? Told::Success : Told::Failure;
  }
  bool HasArrived() const override {
    return std::ranges::any_of(FilesUnder(DropFolder()), [this](const CZQStringW& name) {
      return HaveSameBytes(DropFolder() / name.View(), Original());
    });
  }

 private:
  // It holds earlier files of the user's too.
  fs::path DropFolder() const { return UserFolder() / L"Minutes"; }

  // A refusal is the last word only once the download has ended.
  void TryToDrag() const {
    const bool dropped = Drag();
    if (dropped || Download::UserIsTold() != Told::Nothing) m_dropped = dropped;
  }

  // The host drags what the control supplies, if anything.
  bool Drag() const {
    const Message* message = The<Messages>().Find(m_file);
    Element* area =
        message && message->Control() ? message->Control()->Find(L"file_info_area") : nullptr;
    if (!area) return false;
    YKDragBeginMessage drag{{{YKMessageId::DragBegin}}};
    area->Send(drag);
    const auto data = CComPtr<IDataObject>::Adopt(drag.dataObject);
    const auto source = CComPtr<IDropSource>::Adopt(drag.dropSource);
    DWORD effect = DROPEFFECT_NONE;
    return drag.supplied &&
           The<Dialogs>().Drag(data, source, DROPEFFECT_COPY, &effect) == DRAGDROP_S_DROP;
  }

  mutable std::optional<bool> m_dropped;
};

class FolderDownload : public GroupTransfer {
 public:
  explicit FolderDownload(const fs::path& folder) : GroupTransfer(folder) {
    for (const fs::path& file : {Original(), AddOriginal(L"notes.docx")}) {
      The<GroupSpace>().Share(file, {.folder = kFolderId});
    }
  }

  void Start() override { RequestFolderDownload(kFolderId, L"Minutes"); }

 private:
  static constexpr wchar_t kFolderId[] = L"/minutes";
};

// What differs between the two pages, and between a click and a drag.
struct PageKind {
  WebControl& (*open)();
  LPCWSTR onComplete;
  std::vector<Json::Value> moreArguments = {};
  bool drags = false;
};

// A clicked file goes where the user chooses. A dragged one is dropped into the user's folder, and
// takes the name that the page gives it.
class PageDownload : public Scenario {
 public:
  PageDownload(const fs::path& folder, PageKind kind, LPCWSTR target = L"saved.docx")
      : Scenario(folder), m_kind(std::move(kind)), m_target(target) {
    if (m_target == kReplaceable) AgreeToReplace(target);
  }

  void Open() override {
    m_page = &m_kind.open();
    m_page->calls.clear();
    The<Dialogs>().boxes.clear();
    The<Dialogs>().ChooseFiles({UserFolder() / m_target});
    DropDragsInto(UserFolder());
    if (m_target == kReplaceable) The<Dialogs>().AnswerBoxes(IDYES);
  }
  // A dropped file's bytes come after the drag's loop has ended, as they would over a real line.
  void Start() override {
    const CZQStringW url = The<HttpServer>().Serve(
        "/files/",
        {.file = Original(), .holdAt = m_kind.drags ? std::optional(kSize / 2) : std::nullopt});
    const LPCWSTR name = m_kind.drags ? m_target.c_str() : L"plan.docx";
    std::vector<Json::Value> arguments = {ScriptText(url), std::to_string(kSize), ScriptText(name)};
    std::ranges::copy(m_kind.moreArguments, std::back_inserter(arguments));
    const LPCWSTR function = m_kind.drags ? L"DragDownload" : L"ClickDownload";
    m_refused = m_page->Invoke(function, arguments).value != true;
    The<HttpServer>().ReleaseHeld();
  }
  void Close() override { EXPECT_TRUE(Desktop::RequestClose(m_page->Root())); }

  // The cloud SDK's thread knows nothing of a manual clock.
  bool RunUntil(const std::function<bool()>& done) const override {
    const auto realTime = The<Loop>().BeginBackgroundWork();
    return Scenario::RunUntil(done);
  }

  Told UserIsTold() const override {
    const auto ends = m_page->CallsOf(m_kind.onComplete);
    if (ends.empty()) return m_refused || IsToldInABox() ? Told::Failure : Told::Nothing;
    return ends.back().arguments.at(2) == L"0" ? Told::Success : Told::Failure;
  }

 private:
  const PageKind m_kind;
  const std::wstring m_target;
  CComPtr<WebControl> m_page;  // Outlasts its window.
  bool m_refused = false;
};

class DocumentMessage : public Scenario {
 public:
  using Scenario::Scenario;

  void Open() override { The<Chats>().Open(); }
  void Start() override { m_refused = FAILED(RequestDocumentMessage(Original())); }

  Told UserIsTold() const override {
    if (m_refused) return Told::Failure;
    const Element* bubble = NewestBubble();
    if (!bubble || bubble->Find(L"SendingL")->Visible()) return Told::Nothing;
    return bubble->Find(L"SendSucL")->Visible() ? Told::Success : Told::Failure;
  }
  bool HasArrived() const override {
    return std::ranges::any_of(The<ChatSessions>().delivered, [this](const auto& message) {
      return HaveSameBytes(Documents::FileOf(LinkIn(message.xml)), Original());
    });
  }

 private:
  bool m_refused = false;
};

// A long sweep is shared among several tests, each of which takes every `stride`th point.
struct Row {
  const char* name;
  size_t first;
  size_t stride;
  std::function<std::unique_ptr<Scenario>(const fs::path&)> make;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name << row.first; }

template <class Kind>
void AddRows(std::vector<Row>& rows, const char* name, size_t tests, auto... more) {
  const auto make = [=](const fs::path& folder) { return std::make_unique<Kind>(folder, more...); };
  for (size_t first = 0; first < tests; ++first) rows.push_back({name, first, tests, make});
}

std::vector<Row> Rows() {
  const auto cloudPage = [](bool forceHttp) {
    return PageKind{OpenCloudPage, L"PXCLIENT_OnDownloadTaskCompleted", {"icon", "", forceHttp}};
  };
  const PageKind diskPage = {OpenDiskPage, L"_kz_on_complete"};
  const PageKind cloudDrag = {OpenCloudPage, L"PXCLIENT_OnDownloadTaskCompleted", {""}, true};
  const PageKind diskDrag = {OpenDiskPage, L"_kz_on_complete", {}, true};
  std::vector<Row> rows;
  AddRows<Upload>(rows, "Upload", 4);
  AddRows<Download>(rows, "Download", 4);
  AddRows<SaveOntoEarlier>(rows, "SaveOntoEarlier", 4);
  AddRows<ControlDrag>(rows, "ControlDrag", 4);
  AddRows<FolderDownload>(rows, "FolderDownload", 10);
  AddRows<PageDownload>(rows, "CloudPage", 2, cloudPage(false));
  AddRows<PageDownload>(rows, "CloudPageOverHttp", 2, cloudPage(true));
  AddRows<PageDownload>(rows, "DiskPage", 2, diskPage);
  AddRows<PageDownload>(rows, "CloudPageOntoEarlier", 2, cloudPage(false), kReplaceable);
  AddRows<PageDownload>(rows, "CloudPageOverHttpOntoEarlier", 2, cloudPage(true), kReplaceable);
  AddRows<PageDownload>(rows, "DiskPageOntoEarlier", 2, diskPage, kReplaceable);
  AddRows<PageDownload>(rows, "CloudDrag", 2, cloudDrag);
  AddRows<PageDownload>(rows, "CloudDragOntoEarlier", 2, cloudDrag, kReplaceable);
  AddRows<PageDownload>(rows, "DiskDrag", 2, diskDrag);
  AddRows<PageDownload>(rows, "DiskDragOntoEarlier", 2, diskDrag, kReplaceable);
  AddRows<DocumentMessage>(rows, "DocumentMessage", 2);
  return rows;
}

bool TellsTheTruth(const Scenario& scenario) {
  return scenario.UserIsTold() != Told::Success || scenario.HasArrived();
}

std::set<DWORD> OpenTasks() {
  std::set<DWORD> open;
  for (const TaskEvent& event : The<TaskEvents>().history) {
    if (event.type == GroupShareEventType::NewTask) open.insert(event.TaskId());
    if (event.IsEnd()) open.erase(event.TaskId());
  }
  return open;
}

class InterruptionTest : public PluginTest, public testing::WithParamInterface<Row> {
 protected:
  // Starts the scenario and disturbs it at a point. False when it ended before that point.
  using Disturb = std::function<bool(Scenario&, size_t point)>;

  void Sweep(const Disturb& disturb) {
    size_t point = GetParam().first;
    while (RunOnce(disturb, point) && !HasFailure()) point += GetParam().stride;
    EXPECT_TRUE(point > 0 || HasFailure()) << "the sweep disturbed nothing";
  }

  static void AwaitEnd(const Scenario& scenario) {
    EXPECT_TRUE(scenario.RunUntil([&] { return scenario.IsOver(); }))
        << "it never ends after " << The<Faults>().Hit().value_or("no failure");
  }

  // Fails the call after `skipped` others, and waits for the end.
  static void StartFailing(Scenario& scenario, size_t skipped) {
    The<Faults>().FailAfter(skipped);
    scenario.Start();
    AwaitEnd(scenario);
    EXPECT_TRUE(TellsTheTruth(scenario));
    The<Loop>().Advance(kLateAnswerMs);  // Calls go on after the end.
  }

  // What the first attempt left must not spoil the next, even one that fails in its turn.
  static void TryAgainFailing(Scenario& scenario, size_t skipped) {
    SCOPED_TRACE("the second attempt fails after " + std::to_string(skipped) + " calls");
    ExpectSoundEnd(scenario);
    scenario.Open();
    StartFailing(scenario, skipped);
  }

 private:
  bool RunOnce(const Disturb& disturb, size_t point) {
    auto scenario = GetParam().make(Path(std::to_wstring(point)));
    scenario->Open();
    The<Loop>().RunUntilIdle();
    SCOPED_TRACE(point);
    const bool disturbed = disturb(*scenario, point);

    SCOPED_TRACE(The<Faults>().Hit().value_or("no call failed"));
    ExpectSoundEnd(*scenario);
    if (disturbed && !scenario->HasArrived()) TryAgain(*scenario);
    EXPECT_TRUE(scenario->HasArrived());
    scenario.reset();
    Restart(kAlice);
    return disturbed;
  }

  static void ExpectSoundEnd(const Scenario& scenario) {
    EXPECT_TRUE(TellsTheTruth(scenario));
    The<Loop>().Advance(kLateAnswerMs);
    EXPECT_TRUE(TellsTheTruth(scenario));
    // The tasks of a chat that closes are stopped without a last event.
    EXPECT_TRUE(!The<Chats>().Window() || OpenTasks().empty());
    EXPECT_EQ(The<Hasher>().Running() + The<Uploader>().Running() + The<Downloader>().Running(),
              0u);
    EXPECT_TRUE(The<P2PDownloader>().IsIdle());
    scenario.ExpectNoHarm();
  }

  // Nothing that the first attempt has left may stand in the way.
  static void TryAgain(Scenario& scenario) {
    SCOPED_TRACE("the second attempt");
    The<Faults>().FailAfter(SIZE_MAX);  // Fails nothing, and forgets the hit.
    scenario.Open();
    scenario.Start();
    AwaitEnd(scenario);
    EXPECT_EQ(scenario.UserIsTold(), Told::Success);
    ExpectSoundEnd(scenario);
  }
};

INSTANTIATE_TEST_SUITE_P(Each, InterruptionTest, testing::ValuesIn(Rows()),
                         testing::PrintToStringParamName());

TEST_P(InterruptionTest, AnyHostCallMayFail) {
  Sweep([](Scenario& scenario, size_t call) {
    StartFailing(scenario, call);
    return The<Faults>().Hit().has_value();
  });
}

// The user tries again after a failure, and another call fails then. One second failure is drawn
// for each first one, before, at or after its place, from a seed that is that place: the trace
// names both, and the sweep stays as long as the others.
TEST_P(InterruptionTest, TheNextAttemptMayFailToo) {
  Sweep([](Scenario& scenario, size_t call) {
    StartFailing(scenario, call);
    if (!The<Faults>().Hit()) return false;
    std::minstd_rand choice(static_cast<uint32_t>(call) + 1);
    if (!scenario.HasArrived()) TryAgainFailing(scenario, choice() % (2 * call + 2));
    return true;
  });
}

// A step is a turn of the loop that did more than let time pass.
TEST_P(InterruptionTest, TheWindowMayCloseAtAnyStep) {
  Sweep([](Scenario& scenario, size_t step) {
    scenario.Start();
    size_t steps = 0;
    uint64_t time = The<Loop>().Now();
    EXPECT_TRUE(scenario.RunUntil([&] {
      steps += std::exchange(time, The<Loop>().Now()) == The<Loop>().Now();
      return steps > step || scenario.IsOver();
    }));
    const bool early = !scenario.IsOver();
    EXPECT_TRUE(TellsTheTruth(scenario));
    The<Dialogs>().AnswerBoxes(IDOK);
    scenario.Close();
    return early;
  });
}

}  // namespace
