/*
 * Plays the part of the cloud drive's page: it calls the plug-in's bridge through a WebControl and
 * waits for the plug-in to call back into the page. Call makes a request and requires S_OK, and
 * Await runs the loop until a matching call is recorded in `page.calls`. Uploading, downloading
 * and listing are chains of the two, in which the id that one call returns picks out the event or
 * the data of a later step.
 */
#include "devhost/app/cloud_page.h"

#include "devhost/app/client.h"
#include "devhost/libs/loop.h"
#include "devhost/services/app_box.h"
#include "devhost/services/cloud_sdk/sdk_uploads.h"
#include "devhost/services/dialogs.h"
#include "host/cloud_drive.h"
#include "host/plugin_classes.h"

namespace devhost {
namespace {

using Util::Convert::Utf8FromWS;
using Util::Convert::Utf8ToWS;

constexpr int kHttpPort = 80;
constexpr int kLinesAtOnce = 500;

Json::Value Call(WebControl& page, LPCWSTR function, const std::vector<Json::Value>& arguments) {
  const auto [hr, value] = page.Invoke(function, arguments);
  Require(hr == S_OK, CZQStringW::Format(L"%s answered 0x%08X", function, hr));
  return value;
}

// The first call into the page, from now on, that `matches`.
ScriptCall Await(WebControl& page, const std::function<bool(const ScriptCall&)>& matches) {
  // The plug-in's threads know nothing of a manual clock.
  const auto realTime = The<Loop>().BeginBackgroundWork();
  // Calls recorded before this point are not looked at, so an old event of the same kind cannot
  // end the wait. `next` also keeps its place between checks, and each call is tested once.
  size_t next = page.calls.size();
  const auto found = [&] {
    while (next < page.calls.size() && !matches(page.calls[next])) ++next;
    return next < page.calls.size();
  };
  Require(The<Loop>().RunUntil(found), L"the page waited in vain");
  return page.calls[next];
}

// Matches by name alone, so the next call of that function ends the wait, whichever task it is
// about.
ScriptCall AwaitCall(WebControl& page, LPCWSTR function) {
  return Await(page, [&](const ScriptCall& call) { return call.function == function; });
}

Json::Value AwaitSuccess(WebControl& page, int eventType, const Json::Value& id) {
  // Other calls give a null value here, whose members are null too and match neither the type nor
  // the id.
  const Json::Value event = TransferEventOf(Await(page, [&](const ScriptCall& call) {
    const Json::Value candidate = TransferEventOf(call);
    return candidate["EventType"] == eventType && candidate["LocalID"] == id;
  }));
  Require(event["ErrorCode"] == 0,
          L"the page was told " + Utf8ToWS(Json::FastWriter().write(event)));
  return event;
}

}  // namespace

Json::Value ScriptText(std::wstring_view text) { return Utf8FromWS(text); }

Json::Value ParseScriptValue(const std::string& utf8) {
  try {
    if (Json::Value value; Json::Reader().parse(utf8, value, false)) return value;
    return {};
  } catch (const Json::Exception&) {
    return {};  // This is how the reader refuses deep nesting.
  }
}

WebControl* CloudPage() {
  const Element* window = The<Desktop>().FindWindowNamed(L"CirrumAppWin");
  return window ? WebControl::In(*window) : nullptr;
}

WebControl& OpenCloudPage() {
  app_box::Open(CLSID_CCirrumExt, kCloudDriveAppId);
  WebControl* page = CloudPage();
  Require(page, L"the cloud drive's window did not open");
  // Set only once the window is open, as the page does not exist before.
  page->script = TakeEvents;
  return *page;
}

Json::Value TransferEventOf(const ScriptCall& call) {
  if (call.function != L"PXCLIENT_OnEvent") return {};
  return ParseScriptValue(Utf8FromWS(call.arguments.front()));
}

Json::Value TakeEvents(const ScriptCall& call) {
  return call.function == L"PXCLIENT_OnEvent" ? 1 : Json::Value();
}

CZQStringW UploadThroughPage(WebControl& page, const std::filesystem::path& file) {
  // The id of the hash calculation is needed twice: to find its event, and as the last argument of
  // the upload. The upload then has an id of its own.
  const Json::Value signId = Call(page, L"FileSign", {ScriptPath(file)});
  const Json::Value hashed = AwaitSuccess(page, kHashFinished, signId);
  const Json::Value uploadId =
      Call(page, L"UploadFileV3", {"cloud.example", kHttpPort, "", hashed["SHA"], "", 0, signId});
  AwaitSuccess(page, kUploadFinished, uploadId);
  return SdkUploads::UrlOf(Utf8ToWS(hashed["SHA"].asString()));
}

void DownloadThroughPage(WebControl& page, const CZQStringW& url, uint64_t size,
                         const std::filesystem::path& target) {
  Call(page, L"RawDownloadFile",
       {ScriptText(url), std::to_string(size), ScriptPath(target.filename()), "icon.png",
        ScriptPath(target)});
  // The third argument is the error as text, and "0" means success.
  const CZQStringW error = AwaitCall(page, L"PXCLIENT_OnDownloadTaskCompleted").arguments[2];
  Require(error == L"0", L"the download ended with " + error);
}

std::string ListThroughPage(WebControl& page, const std::filesystem::path& folder, int maxDepth) {
  // The choice must be ready before the call that asks the user for a folder.
  The<Dialogs>().ChooseFiles({folder});
  const Json::Value id = Call(page, L"AsyncSelectFolder", {"", maxDepth, ""});
  AwaitCall(page, L"PXCLIENT_OnAsyncSelectFolderComplete");

  std::string lines;
  const int total = Call(page, L"GetFolderFilesCount", {id}).asInt();
  // Reads in steps of 500: for 1200 lines `begin` is 0, 500 and 1000, and the last call asks for
  // more than remain. With a total of 0 nothing is read and the result is empty.
  for (int begin = 0; begin < total; begin += kLinesAtOnce) {
    lines += Call(page, L"GetFolderFilesInfo", {id, begin, kLinesAtOnce}).asString();
  }
  // Comes after the last read, since the id stands for the data that is released here.
  Call(page, L"ReleaseFolderFilesData", {id});
  return lines;
}

}  // namespace devhost
