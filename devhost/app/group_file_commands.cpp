// upload, offer, list and download.
#include <algorithm>

#include "devhost/app/commands.h"
#include "devhost/app/console.h"
#include "devhost/app/transfers.h"
#include "devhost/libs/file_system.h"
#include "host/account.h"

namespace devhost {
namespace {

// One at least.
std::vector<CZQStringW> TakeAll(Arguments& arguments, LPCWSTR what) {
  // Taken without a look at Empty(), which leaves a missing first word for Take to deal with.
  std::vector<CZQStringW> words = {arguments.Take(what)};
  while (!arguments.Empty()) words.push_back(arguments.Take(what));
  return words;
}

}  // namespace

void UploadCommand(const HostOptions& options, Arguments& arguments) {
  std::vector<std::filesystem::path> files;
  for (const CZQStringW& word : TakeAll(arguments, L"FILE")) files.push_back(CallersPath(word));
  RunClient(options, [&] {
    // One batch for all the files, made inside the client's run. Finish comes once, after the last
    // upload has been handed over.
    TransferBatch batch(TransferBatch::Display::Console);
    for (const auto& file : files) batch.Upload(file);
    batch.Finish();
  });
}

// Plays another member of the group: stores the source file once, then announces that stored file
// under each name in turn, on a Host of its own and without RunClient.
void OfferCommand(const HostOptions& options, Arguments& arguments) {
  const CZQStringW source = arguments.Take(L"FILE");
  const auto names = TakeAll(arguments, L"NAME");
  const Host host(options);
  // The sender has to be someone other than the logged-in user: Bob, unless Bob is logged in, in
  // which case it is Alice.
  const DWORD sender = options.user == kBob ? kAlice : kBob;
  auto file = GroupSpace::Store(CallersPath(source), {.sender = sender});
  // Checked before the loop, so a source that cannot be read leaves no name announced.
  Require(file.has_value(), source + L" cannot be read");
  for (const CZQStringW& name : names) {
    file->name = name;
    The<GroupSpace>().Announce(*file, 0);
    console::Line(Util::Contact::GetNickname(sender) + L" shares " + console::Printable(name) +
                  L" in the group.");
  }
}

void ListCommand(const HostOptions& options, Arguments& arguments) {
  arguments.ExpectEnd();
  const Host host(options);
  for (const SharedFile& file : The<GroupSpace>().Files()) {
    // The names were chosen by whoever shared the files, so they are made printable first.
    console::Line(CZQStringW::Format(L"%I64u %s", file.size, console::Printable(file.name)));
  }
}

void DownloadCommand(const HostOptions& options, Arguments& arguments) {
  const auto to = arguments.TakeOption(L"--to");
  if (!to) throw UsageError{L"download needs --to DIR"};
  const auto folder = CallersPath(*to);
  // No names means all files. TakeAll wants at least one word, so the empty case is decided here.
  const auto names = arguments.Empty() ? std::vector<CZQStringW>() : TakeAll(arguments, L"NAME");
  RunClient(options, [&] {
    // Set before the batch gets its first download, so that the received files go to the folder
    // asked for.
    The<FileSystem>().SetRoot(kReceivedFilesRoot, folder);
    const auto files = The<GroupSpace>().Files();
    TransferBatch batch(TransferBatch::Display::Console);
    for (const SharedFile& file : files) {
      // Each file of a matching name is queued, so a name that was shared twice brings both.
      if (names.empty() || std::ranges::count(names, file.name) > 0) batch.Download(file);
    }
    for (const CZQStringW& name : names) {
      // A name without a match is a complaint and not a throw, so the rest goes on: asked for a
      // and b where only a is shared, the batch downloads a and complains of b.
      if (std::ranges::count(files, name, &SharedFile::name) > 0) continue;
      batch.Complain(console::Printable(name) + L": the group has no such file");
    }
    batch.Finish();
  });
}

}  // namespace devhost
