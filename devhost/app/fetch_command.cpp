/*
 * Takes a URL and a target file, and nothing after them, then downloads in a running client with
 * the progress on the console.
 */
#include "devhost/app/commands.h"
#include "devhost/app/fetch.h"

namespace devhost {

void FetchCommand(const HostOptions& options, Arguments& arguments) {
  const CZQStringW url = arguments.Take(L"the URL");
  const std::filesystem::path file = arguments.TakePath(L"the file");
  arguments.ExpectEnd();
  RunClient(options, [&] { Fetch(url, file, ShowFetchProgress(file)); });
}

}  // namespace devhost
