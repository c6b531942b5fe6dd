/*
 * Takes one path and nothing after it, then sends that file in a running client and prints the
 * link that comes back.
 */
#include "devhost/app/commands.h"
#include "devhost/app/console.h"
#include "devhost/app/doc_sending.h"

namespace devhost {

void DocCommand(const HostOptions& options, Arguments& arguments) {
  const std::filesystem::path file = arguments.TakePath(L"FILE");
  arguments.ExpectEnd();
  RunClient(options, [&] { console::Line(SendDocumentAndShow(file)); });
}

}  // namespace devhost
