/*
 * Lets a console stand for a web page. It reads JSON arrays from standard input, calls the
 * functions they name on a web control, and prints each result, and each script call that comes
 * back, as a line of JSON. The input is read on a second thread while the message loop runs. A
 * record of started transfers keeps the command going after the last line until none is left, and
 * the failures collected on the way then make it fail.
 */
#include <iostream>
#include <set>
#include <thread>

#include "devhost/app/cloud_page.h"
#include "devhost/app/commands.h"
#include "devhost/app/console.h"
#include "devhost/app/disk_page.h"
#include "devhost/libs/loop.h"
#include "devhost/services/dialogs.h"
#include "host/file_system.h"

namespace devhost {
namespace {

using Util::Convert::Utf8FromWS;
using Util::Convert::Utf8ToWS;

// The arguments that are local paths, which the caller may write in its own way.
constexpr struct {
  LPCWSTR function;
  // Counted from 0 after the function's name, so RawDownloadFile's path is the fifth argument.
  size_t index;
} kPathArguments[] = {{L"FileSign", 0}, {L"RawDownloadFile", 4}};

// What the page is told at a download's end, with the path and the result as the second and third
// arguments.
constexpr struct {
  LPCWSTR function;
  int lastSuccess;  // The results from 0 up to this one are no failure.
} kDownloadEnds[] = {{L"PXCLIENT_OnDownloadTaskCompleted", 0}, {L"_kz_on_complete", 1}};

bool IsSuccess(const CZQStringW& result, int lastSuccess) {
  // Compares texts and not numbers: with lastSuccess at 1, "0" and "1" are successes, while "2",
  // "01" and an empty text are not.
  for (int success = 0; success <= lastSuccess; ++success) {
    if (result == std::to_wstring(success)) return true;
  }
  return false;
}

// Null unless the call tells the page of a download, a hash or an upload that failed.
std::optional<CZQStringW> FailureIn(const ScriptCall& call) {
  for (const auto& [function, lastSuccess] : kDownloadEnds) {
    // A call with fewer than three arguments has no result to judge and is passed over.
    if (call.function != function || call.arguments.size() < 3) continue;
    const CZQStringW& result = call.arguments[2];
    if (IsSuccess(result, lastSuccess)) return std::nullopt;
    return console::Printable(Util::FS::GetFileName(call.arguments[1])) +
           L": the download ended with error " + console::Printable(result);
  }
  const Json::Value event = TransferEventOf(call);
  const bool ended = event["EventType"] == kHashFinished || event["EventType"] == kUploadFinished;
  // A missing ErrorCode is null and does not equal 0, so it counts as a failure.
  if (!ended || event["ErrorCode"] == 0) return std::nullopt;
  return CZQStringW::Format(L"the %s of %s ended with error %s",
                            event["EventType"] == kHashFinished ? L"hash" : L"upload",
                            Utf8ToWS(event["LocalID"].toStyledString()).Trim(),
                            Utf8ToWS(event["ErrorCode"].toStyledString()).Trim());
}

void Print(const Json::Value& line) {
  // FastWriter puts the value on one line and ends it with a newline, which Trim takes off.
  console::Line(Utf8ToWS(Json::FastWriter().write(line)).Trim());
}

// Transfers go on while the input is silent. Nothing at its end.
std::optional<std::string> ReadLine() {
  std::optional<std::string> line;
  bool read = false;
  // getline blocks, so it gets a thread of its own. The thread writes the line first and posts
  // second, so the line is complete once the loop has set the flag. The thread is declared last
  // and therefore joined first, before the variables it refers to are gone.
  const std::jthread reader([&] {
    if (std::string text; std::getline(std::cin, text)) line = text;
    The<Loop>().Post([&read] { read = true; });
  });
  The<Loop>().RunUntil([&] { return read; }, Loop::kForever);
  return line;
}

// What a page knows of the transfers that it has started, and that are neither over nor paused.
class Transfers {
 public:
  bool Hashing() const { return !m_hashes.empty(); }
  // A paused download is not in its set, so it does not keep the command waiting.
  bool Any() const { return Hashing() || !m_uploads.empty() || !m_downloads.empty(); }

  // Follows the calls that the page makes. The result of a start is the transfer's id, which the
  // matching stop passes back as its first argument. The name is taken by value because it is
  // lowered here, so the case the caller wrote does not matter. Downloads are only removed here;
  // they are added when the control reports them.
  void OnInvoked(CZQStringW function, const Json::Value& first, const Json::Value& result) {
    function.MakeLower();
    if (function == L"filesign") m_hashes.insert(result);
    if (function == L"stopfilesign") m_hashes.erase(first);
    if (function == L"uploadfilev3") m_uploads.insert(result);
    if (function == L"stopupload") m_uploads.erase(first);
    if (function == L"abortdownload") m_downloads.erase(first);
  }

  // Follows what the control tells the page. Downloads are known by the first argument, kept as a
  // JSON string. A resume counts as a start and a pause as a stop.
  void OnScriptCall(const ScriptCall& call) {
    static const std::set<CZQStringW> kStarts = {
        L"PXCLIENT_AddDownloadTask", L"PXCLIENT_OnDownloadTaskResume", L"_kz_on_add_task"};
    static const std::set<CZQStringW> kStops = {
        L"PXCLIENT_OnDownloadTaskCompleted", L"PXCLIENT_OnDownloadTaskCancel",
        L"PXCLIENT_OnDownloadTaskPause", L"_kz_on_complete"};
    if (kStarts.contains(call.function)) m_downloads.insert(Utf8FromWS(call.arguments.front()));
    if (kStops.contains(call.function)) m_downloads.erase(Utf8FromWS(call.arguments.front()));

    const Json::Value event = TransferEventOf(call);
    // Erasing an id that is not in the set does nothing, so events of other transfers change
    // nothing here.
    if (event["EventType"] == kHashFinished) m_hashes.erase(event["LocalID"]);
    if (event["EventType"] == kUploadFinished) m_uploads.erase(event["LocalID"]);
  }

 private:
  std::set<Json::Value> m_hashes;
  std::set<Json::Value> m_uploads;
  std::set<Json::Value> m_downloads;
};

class ConsolePage {
 public:
  explicit ConsolePage(WebControl& web) : m_web(&web) {
    m_web->script = [this](const ScriptCall& call) { return OnScriptCall(call); };
  }
  // The handler holds a pointer to this object, so it must be taken off before the object is gone.
  ~ConsolePage() { m_web->script = nullptr; }

  void Run() {
    for (size_t number = 1; const auto line = ReadLine(); ++number) {
      // A blank line is skipped but still counted, so the number in the error below is that of the
      // input's own line.
      if (Utf8ToWS(*line).Trim().IsEmpty()) continue;
      const Json::Value call = ParseScriptValue(*line);
      // An empty array is refused too, as its missing first element is null and no string.
      if (!call.isArray() || !call[0].isString()) {
        throw UsageError{L"line " + std::to_wstring(number) + L" is not [\"Function\", ...]"};
      }
      Invoke(Utf8ToWS(call[0].asString()), {std::next(call.begin()), call.end()});
    }
    // Lets work that is already queued run first. It may bring the script call that reports a new
    // download, without which the wait below could end at once.
    The<Loop>().RunUntilIdle();
    The<Loop>().RunUntil([this] { return !m_transfers.Any(); }, Loop::kForever);
    CZQStringW failures;
    for (const CZQStringW& failure : m_failures) failures += failure + L"\n";
    // All failures go into one exception, one to a line, and only after every transfer has ended.
    if (!failures.IsEmpty()) throw Failure{failures.Trim()};
  }

 private:
  void Invoke(const CZQStringW& function, std::vector<Json::Value> arguments) {
    for (const auto& [name, index] : kPathArguments) {
      if (function.CompareNoCase(name) != 0 || index >= arguments.size()) continue;
      Json::Value& path = arguments[index];
      const std::string text = path.isString() ? path.asString() : "";
      // Resolves the path as the caller wrote it and puts it into script form. An empty or
      // non-string argument is passed on as it is.
      if (!text.empty()) path = ScriptPath(CallersPath(Utf8ToWS(text)));
    }
    // A script that is piped in cannot wait for the hash itself.
    if (function.CompareNoCase(L"UploadFileV3") == 0) {
      // Waits for all hashes under way, not just the one that this upload needs.
      The<Loop>().RunUntil([this] { return !m_transfers.Hashing(); }, Loop::kForever);
    }

    const auto [hr, value] = m_web->Invoke(function, arguments);
    // Only S_OK counts as a start or stop, so another success code leaves the record as it was. A
    // call without arguments is noted with 0 as its first.
    if (hr == S_OK) m_transfers.OnInvoked(function, arguments.empty() ? 0 : arguments[0], value);
    if (FAILED(hr)) {
      // Noted and not thrown, so the lines that follow still run. The result line is printed
      // either way.
      m_failures.push_back(
          CZQStringW::Format(L"%s: the call failed (hr %d)", console::Printable(function), hr));
    }
    Json::Value line;
    line["call"] = Utf8FromWS(function);
    line["hr"] = Json::Int64{hr};
    line["result"] = value;
    Print(line);
  }

  Json::Value OnScriptCall(const ScriptCall& call) {
    Json::Value line;
    line["page"] = Utf8FromWS(call.function);
    line["args"] = Json::arrayValue;
    for (const CZQStringW& argument : call.arguments) line["args"].append(Utf8FromWS(argument));
    Print(line);
    m_transfers.OnScriptCall(call);
    if (auto failure = FailureIn(call)) m_failures.push_back(std::move(*failure));
    // What this returns goes back to the control as the page's answer to the call.
    return TakeEvents(call);
  }

  // Holds a reference, so the control is still there when the destructor takes the handler off.
  const CComPtr<WebControl> m_web;
  Transfers m_transfers;
  std::vector<CZQStringW> m_failures;  // Which make the command fail once its input has ended.
};

}  // namespace

void PageCommand(const HostOptions& options, Arguments& arguments) {
  bool disk = false;
  std::optional<CZQStringW> url;
  while (!arguments.Empty()) {
    if (arguments.TakeFlag(L"--disk")) {
      disk = true;
    } else if (const auto address = arguments.TakeOption(L"--url")) {
      url = address;
    } else {
      // Reached with a word still left. The loop relies on ExpectEnd to throw then, as nothing
      // else here would take that word.
      arguments.ExpectEnd();
    }
  }

  RunClient(options, [&] {
    // Nobody is there to click a message box, so its text is printed and it is answered with
    // Cancel.
    The<Dialogs>().onBox = [](const Box& box) {
      console::Error(box.text);
      return IDCANCEL;
    };
    WebControl& web = disk ? OpenDiskPage() : OpenCloudPage();
    if (url) web.GoTo(*url);
    // The temporary lives until the end of this statement, so the script handler is taken off when
    // Run returns and also when it throws.
    ConsolePage(web).Run();
  });
}

}  // namespace devhost
