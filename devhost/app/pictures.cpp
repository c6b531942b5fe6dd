#include "devhost/app/pictures.h"

#include "devhost/services/msg_packs.h"

namespace devhost {

Bag DescribePicture(const SharedFile& file) {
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

Bag DescribeUploadPicture(const Bag& task) {
  const Message* message = The<Messages>().WithRandom(task.GetDWord("dwRandom"));
  if (!message) return {};
  return task.Clone()
      .Set("bIsUploadTmpCtrl", true)
      .Set("DataMsg", message->data)
      .Set("dwTime", HeadOf(message->Pack()).GetDWord("dwTime"))
      .Set("nStatus", task.GetInt("taskState"))
      .Set("strFinalFile", task.GetString("localPath"))
      .Set("strFileName", task.GetString("fileName"))
      .Set("u64FileSize", task.GetUInt64("fileSize"))
      .Set("strRemotePath", task.GetString("remotePath"));
}

Element* PictureCard(const Message& message) {
  Element* card = message.Control() ? message.Control()->Find(L"group_share_ctrl") : nullptr;
  // The plain control has a row of that name too, which takes no click.
  return card && card->Property("cursor") == L"hand" ? card : nullptr;
}

CZQStringW ThumbnailOf(const Element& card) { return card.Children().front()->Property("image"); }

}  // namespace devhost
