/*
 * Two steps that share one file through the chat. The first drops it into the input box beside
 * some words and waits until the group has it; the second, as another member, saves it from a
 * pushed link. The second finds the file by its name in the group, so it must run after the first.
 */
#include "devhost/app/console.h"
#include "devhost/app/files.h"
#include "devhost/app/tour.h"
#include "devhost/libs/loop.h"
#include "devhost/services/dialogs.h"
#include "devhost/services/input_box.h"
#include "devhost/services/links.h"
#include "devhost/services/transfer/group_space.h"
#include "host/file_system.h"

namespace devhost {
namespace {

constexpr wchar_t kDroppedName[] = L"agenda.txt";

std::optional<SharedFile> FindDroppedFile() {
  for (const SharedFile& file : The<GroupSpace>().Files()) {
    // A file whose time is still 0 is passed over, so a wait on this function goes on until the
    // time is set.
    if (file.name == kDroppedName && file.time != 0) return file;
  }
  return std::nullopt;
}

}  // namespace

void DropStep(const Tour& tour) {
  console::Line(L"Alice drops a file into the chat, and sends it with a few words.");
  tour.As(kAlice, [&] {
    const InputItem words = {L"Here is the agenda."};
    InputBox& box = The<InputBox>();
    The<Chats>().Open();
    // The box holds one item before the drop, which is why two are expected after it.
    box.Of() = {words};
    InputBox::Drop({WriteNoise(tour.files / kDroppedName, 48 * kKiB)});
    Require(box.Of().size() == 2, L"the file did not go into the input box");

    box.Send();
    // What was sent is one content with the words as its single item.
    Require(box.sent == std::vector<InputBox::Content>{{words}}, L"the words did not go alone");
    Require(The<Loop>().RunUntil([] { return FindDroppedFile().has_value(); }),
            L"the file did not arrive in the group");
  });
}

void LinkStep(const Tour& tour) {
  console::Line(L"The server pushes a link to that file to Bob, who saves it.");
  tour.As(kBob, [&] {
    const std::optional<SharedFile> file = FindDroppedFile();
    Require(file.has_value(), L"the group does not have the file");
    const std::filesystem::path copy = tour.files / L"agenda from a link.txt";
    // The answer to the file dialog is laid ready before the link is pushed, since saving may ask
    // at once.
    The<Dialogs>().ChooseFiles({copy});
    The<ServerActions>().PushLink(MakeGroupFileLink(file->RemotePath(), file->name));
    The<Loop>().RunUntil([&] { return FS::IsFileExist(copy.c_str()); });
    Require(HaveSameBytes(tour.files / kDroppedName, copy), L"the file did not arrive unharmed");
  });
}

}  // namespace devhost
