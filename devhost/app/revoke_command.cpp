/*
 * Carries out the command that revokes a group file by name: it looks the file up inside a running
 * client, revokes it through its menu, and turns each outcome but Done into a failure with its own
 * words.
 */
#include <algorithm>

#include "devhost/app/commands.h"
#include "devhost/app/console.h"
#include "devhost/app/revoking.h"

namespace devhost {

// Of several files with that name, the newest.
void RevokeCommand(const HostOptions& options, Arguments& arguments) {
  const CZQStringW name = arguments.Take(L"NAME");
  arguments.ExpectEnd();
  RunClient(options, [&] {
    const auto files = The<GroupSpace>().Files();
    // The search runs from the back: if entries 0 and 2 bear the name, it finds entry 2.
    const auto file = std::ranges::find(files.rbegin(), files.rend(), name, &SharedFile::name);
    Require(file != files.rend(), name + L": the group has no such file");
    const RevokeOutcome outcome = RevokeFromMenu(*file);
    Require(outcome != RevokeOutcome::NotOffered,
            name + L": only its sender, or a member of a higher rank, may revoke it");
    Require(outcome == RevokeOutcome::Done, name + L": the revoke failed");
    console::Line(L"revoked " + name);
  });
}

}  // namespace devhost
