/*
 * Starts uploads and downloads through the plug-in and follows them to their end. A TransferBatch
 * listens to the task events from its construction to its destruction; Start makes a request and
 * decides whether a task or a refusal came of it, and OnEvent keeps the set of running tasks.
 * Failures and message boxes become complaints, which Wait hands out once the set is empty and
 * Finish throws. With the console display, progress is read from the message's card, or from the
 * event when no card is shown.
 */
#include "devhost/app/transfers.h"

#include "devhost/app/client.h"
#include "devhost/app/console.h"
#include "devhost/core.h"
#include "devhost/libs/loop.h"
#include "devhost/services/dialogs.h"
#include "host/file_system.h"
#include "host/group_share.h"
#include "host/transfer_services.h"

namespace devhost {
namespace {

bool IsAskingForPrivilege() {
  // Stays FALSE if the call leaves it unwritten, so that the answer is then no.
  BOOL fetching = FALSE;
  The<Core>().Notify(&IGroupShareExt::IsFetchingUploadPrivilege, kGroupCode, &fetching);
  return fetching;
}

// Unlike RunUntilIdle, this does not wait for a transfer that keeps the loop busy.
void RunWhatIsPosted() {
  // The flag is shared with the posted work, which may run after this function has returned if the
  // wait gives up first.
  const auto ran = std::make_shared<bool>(false);
  The<Loop>().Post([ran] { *ran = true; });
  The<Loop>().RunUntil([ran] { return *ran; });
}

CZQStringW NameOf(const Bag& task) { return console::Printable(task.GetString("fileName")); }

bool IsDownload(const Bag& task) {
  return task.GetEnum<TaskType>("taskType") == TaskType::Download;
}

// The host's own words for what its downloader ends a transfer with.
constexpr struct {
  TransferResult result;
  LPCWSTR words;
} kDownloaderResults[] = {
    {TransferResult::CannotConnect, L"the server cannot be reached"},
    {TransferResult::Interrupted, L"the connection broke off"},
    {TransferResult::Refused, L"the server refused"},
    {TransferResult::CannotCreate, L"the file cannot be made"},
    {TransferResult::CannotRead, L"the file cannot be read"},
    {TransferResult::CannotWrite, L"the file cannot be written"},
    {TransferResult::Corrupt, L"what arrived does not fit the file"},
};

// Null for a result that the host's downloader does not end with.
LPCWSTR ExplainDownloaderResult(TransferResult result) {
  for (const auto& [known, words] : kDownloaderResults) {
    if (known == result) return words;
  }
  return nullptr;
}

// A failure of the host's downloader is told in words too.
CZQStringW DescribeFailure(const Bag& task) {
  const auto result = task.GetEnum<TransferResult>("errorCode");
  // The words fit the result codes of a failed download transfer only. An upload, or an error of
  // another type, gets just its numbers.
  const bool byDownloader =
      IsDownload(task) && task.GetEnum<TaskErrorType>("errorType") == TaskErrorType::Transfer;
  const LPCWSTR words = byDownloader ? ExplainDownloaderResult(result) : nullptr;
  CZQStringW line = CZQStringW::Format(L"%s: the %s failed", NameOf(task),
                                       IsDownload(task) ? L"download" : L"upload");
  const CZQStringW numbers = CZQStringW::Format(L"state %d, detail %d", task.GetInt("taskState"),
                                                task.GetInt("errorDetail"));
  if (words) {
    line += CZQStringW::Format(L": %s (error %d; %s)", words, static_cast<int>(result), numbers);
  } else {
    line += L" (" + numbers + L")";
  }
  // Without client_wording the line would end in a space, which Trim takes off.
  return (line + L" " + task.GetString("client_wording")).Trim();
}

// Null for a state that moves no bytes.
LPCWSTR ActivityOf(TaskState state) {
  switch (state) {
    case TaskState::Hashing:
      return L"checking";
    case TaskState::Uploading:
      return L"uploading";
    case TaskState::Downloading:
      return L"downloading";
    default:
      return nullptr;
  }
}

void ShowWithoutCard(const TaskEvent& event) {
  const Bag& task = event.data;
  const LPCWSTR activity = ActivityOf(event.State());
  if (event.type == GroupShareEventType::TaskComplete) {
    console::Line((IsDownload(task) ? L"downloaded " : L"uploaded ") + NameOf(task));
  } else if (activity && event.type == GroupShareEventType::StateChange) {
    // At least 1, so that an empty file does not divide by zero. With 3 of 6 MiB complete the line
    // says 50%.
    const uint64_t size = std::max<uint64_t>(task.GetUInt64("fileSize"), 1);
    console::Progress(CZQStringW::Format(L"%s %s %I64u%%", activity, NameOf(task),
                                         task.GetUInt64("completeSize") * 100 / size));
  }
}

}  // namespace

void RequestUpload(const std::vector<std::filesystem::path>& files) {
  const Array paths = Array::Create();
  for (const auto& file : files) paths.Append(file.c_str());
  The<Core>().Notify(&IGroupShareExt::UploadFilesEx, kGroupUin,
                     Bag::Create().Set("uploadFiles", paths));
}

void RequestDownload(const SharedFile& file, bool saveToDefault) {
  Util::GroupShare::DownloadFile(file.groupUin, file.RemotePath(), file.name, file.size,
                                 saveToDefault);
}

void RequestFolderDownload(const CZQStringW& folderId, const CZQStringW& name) {
  Util::GroupShare::NewDownloadFile(kGroupUin, folderId, name, 0, TRUE, TRUE, nullptr);
}

TransferBatch::TransferBatch(Display display)
    : m_display(display), m_boxesSeen(The<Dialogs>().boxes.size()) {
  // There is one handler, so a later batch takes the events away from an earlier one. It holds
  // this, so the batch must stay where it is.
  The<TaskEvents>().onEvent = [this](const TaskEvent& event) { OnEvent(event); };
  if (display == Display::Console) The<Chats>().Open();
}

// The handler points to this batch and must not outlive it.
TransferBatch::~TransferBatch() { The<TaskEvents>().onEvent = nullptr; }

TransferBatch& TransferBatch::Upload(const std::filesystem::path& file) {
  // A path that ends in a separator has no file name; for "photos/" the name is taken from the
  // parent path, "photos".
  const auto name = file.has_filename() ? file.filename() : file.parent_path().filename();
  return Start(name.native(), [&] { RequestUpload({file}); });
}

// A picture's card has no such link, and neither has that of a file with a local copy. Those files
// are asked for as the file list does.
TransferBatch& TransferBatch::Download(const SharedFile& file) {
  constexpr wchar_t kLink[] = L"GroupFileShare_Download";
  const MessageCard card = m_display == Display::Console ? CardOf(file) : MessageCard();
  if (!card.Offers(kLink)) return Start(file.name, [&] { RequestDownload(file); });
  // Set just while the request runs, because FindCard copies it when the new task's event arrives.
  // Left in place, it would be taken for the card of the next download.
  m_clicked = card;
  Start(file.name, [&] { card.Click(kLink); });
  m_clicked = MessageCard();
  return *this;
}

TransferBatch& TransferBatch::DownloadFolder(const CZQStringW& folderId, const CZQStringW& name) {
  return Start(name, [&] { RequestFolderDownload(folderId, name); });
}

std::vector<CZQStringW> TransferBatch::Wait() {
  // No time limit here: a transfer may take as long as it needs. The idle run after it lets late
  // boxes appear before they are gathered.
  The<Loop>().RunUntil([this] { return m_running.empty(); }, Loop::kForever);
  The<Loop>().RunUntilIdle();
  TakeBoxes(L"");
  // The list is left empty, so a second Wait does not repeat old complaints.
  return std::exchange(m_complaints, {});
}

void TransferBatch::Finish() {
  CZQStringW lines;
  for (const CZQStringW& complaint : Wait()) lines += complaint + L"\n";
  // All complaints go into one failure, a line for each, so that one bad file does not hide the
  // others.
  if (!lines.IsEmpty()) throw Failure{lines.Trim()};
}

// The plug-in answers a request with a new task or with a box, either of which it may post.
TransferBatch& TransferBatch::Start(const CZQStringW& name, const std::function<void()>& request) {
  const size_t startedBefore = m_started;
  request();
  // An upload may first have to ask for the privilege, and its task or box comes only after the
  // answer.
  The<Loop>().RunUntil([] { return !IsAskingForPrivilege(); });
  RunWhatIsPosted();
  if (m_started > startedBefore) return *this;

  // No task yet, so what the first round has posted in turn gets its chance, which may be the box.
  RunWhatIsPosted();
  const CZQStringW prefix = console::Printable(name) + L": ";
  // Neither a task nor a new box came, so the batch supplies the complaint itself, such as "a.txt:
  // refused".
  if (m_boxesSeen == The<Dialogs>().boxes.size()) m_complaints.push_back(prefix + L"refused");
  TakeBoxes(prefix);
  return *this;
}

void TransferBatch::OnEvent(const TaskEvent& event) {
  // Thumbnail transfers are not part of the batch; counted, they would hold up Wait and pass for a
  // started request.
  if (event.data.GetBool("thumbnail")) return;
  if (event.type == GroupShareEventType::NewTask) {
    m_running.insert(event.TaskId());
    FindCard(event);
    // Adds 0 or 1. The files of a folder are followed like others, but do not count as the answer
    // to a request.
    m_started +=
        event.data.GetEnum<DownloadType>("dwDownloadTaskTyep") != DownloadType::FileOfFolder;
  }
  // Tasks that began before this batch are not in the set, and their events end here.
  if (!m_running.contains(event.TaskId())) return;
  if (m_display == Display::Console) Show(event);
  if (event.type == GroupShareEventType::TaskAbort) {
    m_complaints.push_back(DescribeFailure(event.data));
  }
  // Removed last, because Show reads the first entry of the set and the complaint above needs the
  // event of a task that is still known.
  if (event.IsEnd()) m_running.erase(event.TaskId());
}

// An upload's message comes a little later, with the random number that the plug-in is about to
// leave in the event.
void TransferBatch::FindCard(const TaskEvent& newTask) {
  // A search to be made later, not a card, since the message may not exist yet. For a download it
  // returns the clicked card, copied now because m_clicked is soon reset.
  m_cards[newTask.TaskId()] = [task = newTask.data, clicked = m_clicked] {
    if (IsDownload(task)) return clicked;
    return MessageCard(The<Messages>().WithRandom(task.GetDWord("dwRandom")));
  };
}

// The progress is that of the oldest task. The card is read once it has had the event too.
void TransferBatch::Show(const TaskEvent& event) const {
  // The end of a task is shown even if it is not the first, so that it gets its final line.
  if (!event.IsEnd() && event.TaskId() != *m_running.begin()) return;
  // Captures the event and the search by value and not the batch, so it can still run after the
  // batch is gone.
  The<Loop>().Post([event, findCard = m_cards.at(event.TaskId())] {
    const MessageCard card = findCard();
    if (!card.IsShown()) return ShowWithoutCard(event);
    const bool moves = ActivityOf(event.State()) && event.type == GroupShareEventType::StateChange;
    if (moves || event.IsEnd()) console::Progress(console::Printable(card.Line()));
    if (event.IsEnd()) console::EndProgress();
  });
}

void TransferBatch::TakeBoxes(const CZQStringW& prefix) {
  // The position moves on with each box taken, so that none is reported twice: with 2 seen and 3
  // there, just boxes[2] is added.
  for (const auto& boxes = The<Dialogs>().boxes; m_boxesSeen < boxes.size(); ++m_boxesSeen) {
    m_complaints.push_back(prefix + boxes[m_boxesSeen].text);
  }
}

}  // namespace devhost
