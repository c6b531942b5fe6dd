// The cloud drive's page: what its script does with the plug-in's bridge.
#pragma once

#include "devhost/ui/web_control.h"

namespace devhost {

// "EventType" of a transfer event.
inline constexpr int kHashFinished = 1;
inline constexpr int kUploadFinished = 3;

Json::Value ScriptText(std::wstring_view text);
inline Json::Value ScriptPath(const std::filesystem::path& path) {
  return ScriptText(path.native());
}
// Null for a text that is not JSON.
Json::Value ParseScriptValue(const std::string& utf8);

// The page in the cloud drive's window; null while that is closed.
WebControl* CloudPage();
// The user picks the cloud drive in the app box. The page that opens takes every event.
WebControl& OpenCloudPage();

// Null unless the call brings a hash or upload event.
Json::Value TransferEventOf(const ScriptCall& call);
// A script that tells the plug-in that it has taken each such event.
Json::Value TakeEvents(const ScriptCall& call);

// Each of these waits for the end, and throws a Failure unless all went well.

// Returns the file's address in the cloud drive.
CZQStringW UploadThroughPage(WebControl& page, const std::filesystem::path& file);
void DownloadThroughPage(WebControl& page, const CZQStringW& url, uint64_t size,
                         const std::filesystem::path& target);
// The user chooses `folder`. Returns the lines that the page then reads, piece by piece.
std::string ListThroughPage(WebControl& page, const std::filesystem::path& folder,
                            int maxDepth = 0);

}  // namespace devhost
