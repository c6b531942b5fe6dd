/*
 * Makes picture objects for messages and pairs them with the cards that the plain control shows. A
 * file already in the group's space is described from its own fields, plus its message if the chat
 * has one. An upload is described from two things that appear only while the loop runs, the new
 * task's event and the message with the same random number, so its object is made last. The last
 * two functions read the element tree of a message's control.
 */
#include "devhost/app/pictures.h"

#include "devhost/core.h"
#include "devhost/libs/loop.h"
#include "devhost/services/msg_packs.h"
#include "devhost/services/transfer/task_events.h"
#include "host/group_share.h"

namespace devhost {
namespace {

Bag DescribeUpload(const Bag& task, const Message& message) {
  return task.Clone()
      .Set("bIsUploadTmpCtrl", true)
      .Set("DataMsg", message.data)
      .Set("dwTime", HeadOf(message.Pack()).GetDWord("dwTime"))
      .Set("nStatus", task.GetInt("taskState"))
      .Set("strFinalFile", task.GetString("localPath"))
      .Set("strFileName", task.GetString("fileName"))
      .Set("u64FileSize", task.GetUInt64("fileSize"))
      .Set("strRemotePath", task.GetString("remotePath"));
}

}  // namespace

Bag DescribePicture(const SharedFile& file) {
  // A file without a message still gets its bag; DataMsg is then an empty one.
  const Message* message = The<Messages>().Find(file);
  return Bag::Create()
      .Set("DataMsg", message ? message->data : Bag())
      .Set("dwGroupId", file.groupUin)
      .Set("dwSenderUin", file.sender)
      .Set("dwTime", file.time)
      .Set("dwRandom", file.random)
      .Set("strFileName", file.name)
      .Set("u64FileSize", file.size)
      .Set("strRemotePath", file.RemotePath())
      .SetUtf8("bytes_file_path", file.FileId());
}

bool PictureMessage::AwaitOutcome() const {
  // Only an outcome that comes after the call ends the wait. With one outcome already there, it
  // waits for the second.
  const size_t before = picture.outcomes.size();
  return The<Loop>().RunUntil([&] { return picture.outcomes.size() > before; });
}

PictureMessage ShowPicture(const SharedFile& file) {
  return {CardOf(file), The<RichPictures>().Add(DescribePicture(file))};
}

std::optional<PictureMessage> UploadPicture(const std::filesystem::path& file) {
  const auto newTasks = [] { return The<TaskEvents>().OfType(GroupShareEventType::NewTask); };
  // Counted before the request, so that tasks of earlier uploads are not taken for this one.
  const size_t before = newTasks().size();
  The<Chats>().Open();
  The<Core>().Notify(&IGroupShareExt::UploadFilesEx, kGroupUin,
                     Bag::Create().Set("uploadFiles", Array::Of({file.native()})));

  const Message* message = nullptr;
  const bool written = The<Loop>().RunUntil([&] {
    if (newTasks().size() == before) return false;
    // The number is read from the event again on each round, since it may be filled in after the
    // event is first seen.
    message = The<Messages>().WithRandom(newTasks().back().GetDWord("dwRandom"));
    return message != nullptr;
  });
  if (!written) return std::nullopt;
  return PictureMessage{MessageCard(message),
                        The<RichPictures>().Add(DescribeUpload(newTasks().back(), *message))};
}

Element* PictureCard(const Message& message) {
  Element* card = message.Control() ? message.Control()->Find(L"group_share_ctrl") : nullptr;
  // The plain control has a row of that name too, which takes no click.
  return card && card->Property("cursor") == L"hand" ? card : nullptr;
}

// The image is a property of the card's first child, so the card must have one.
CZQStringW ThumbnailOf(const Element& card) { return card.Children().front()->Property("image"); }

}  // namespace devhost
