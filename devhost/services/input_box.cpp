/*
 * Moves chat input between the boxes and message packs, and raises the chat events around a send.
 * Send packs a box's items, lets the extensions change or cancel the pack in BeforeSend, and
 * records in `sent` what the pack holds afterwards. The functions of Util::ChatRichEdit work on
 * the same boxes, so a file that a plug-in adds there goes out with the next Send to that chat.
 */
#include "devhost/services/input_box.h"

#include <algorithm>

#include "devhost/libs/loop.h"
#include "devhost/services/msg_packs.h"

namespace devhost {
namespace {

// Gives a null bag for a null element. Pack writes through the result instead of calling the
// element's setters, so it must be the element's own bag.
template <class Element>
Bag DataOf(const CComPtr<Element>& element) {
  Bag data;
  if (element) element->GetData(data.Put());
  return data;
}

CComPtr<IZQMsgPack> Pack(const InputBox::Content& content) {
  const auto pack = NewMsgPack();
  for (const InputItem& item : content) {
    // A path makes the item a file, and any text beside it is not packed.
    if (item.path.IsEmpty()) {
      DataOf(AppendMsgElement<IZQTextElement>(pack)).Set("strText", item.text);
    } else {
      DataOf(AppendMsgElement<IZQFileElement>(pack))
          .Set("strPath", item.path)
          .Set("bTransferDocsFlag", item.asDocument);
    }
  }
  return pack;
}

InputBox::Content Unpack(IZQMsgPack* pack) {
  UINT count = 0;
  pack->GetElementCount(&count);
  InputBox::Content content;
  for (UINT i = 0; i < count; ++i) {
    // The kind of the element is not looked up: it is asked for as both. An element that is
    // neither still adds an item, so the result has as many items as the pack has elements.
    const Bag text = DataOf(GetMsgElement<IZQTextElement>(pack, i));
    const Bag file = DataOf(GetMsgElement<IZQFileElement>(pack, i));
    content.push_back(
        {text.GetString("strText"), file.GetString("strPath"), file.GetBool("bTransferDocsFlag")});
  }
  return content;
}

// Asking about a chat that has no box yet makes an empty one.
InputBox::Content& ContentOf(tagTypeUin chat) { return The<InputBox>().Of({chat.uin, chat.type}); }

size_t CountFiles(tagTypeUin chat) {
  return std::ranges::count_if(ContentOf(chat),
                               [](const InputItem& item) { return !item.path.IsEmpty(); });
}

}  // namespace

void InputBox::Drop(const std::vector<std::filesystem::path>& files, ChatId chat) {
  const Array paths = Array::Create();
  for (const auto& file : files) paths.Append(file.c_str());
  The<Chats>().RaiseEvent(chat, ChatEvent::FilesDropped, Bag::Create().Set("arFiles", paths));
}

void InputBox::Send(ChatId chat) {
  // The box is empty before the extensions are asked, so a cancelled send does not bring its
  // content back.
  const auto pack = Pack(std::exchange(Of(chat), {}));
  const Bag data = Bag::Create().SetInterface("iMsgPack", pack);
  The<Chats>().RaiseEvent(chat, ChatEvent::BeforeSend, data);
  // The extensions answer in the bag that they were given.
  if (data.GetBool("bCancelSend")) return;

  sent.push_back(Unpack(pack));
  const auto reportSent = [chat] {
    // The window is looked up when the task runs, since the chat may have closed in the meantime.
    if (The<Chats>().Window(chat)) Chats::RaiseFrameEvent(chat, ChatEvent::MessageSent);
  };
  The<Loop>().Post(reportSent, roundTripMs);
}

STDMETHODIMP InputBox::IsGroupMuted(DWORD groupUin, BOOL* muted) {
  return Give(muted, mutedGroups.contains(groupUin));
}

STDMETHODIMP InputBox::IsMemberMuted(DWORD, DWORD memberUin, BOOL* muted) {
  return Give(muted, mutedMembers.contains(memberUin));
}

}  // namespace devhost

namespace Util::ChatRichEdit {

using devhost::ContentOf;
using devhost::CountFiles;

void GetEditFileCount(tagTypeUin chat, IZQData* result) {
  Bag(result).Set("dwFileCount", static_cast<DWORD>(CountFiles(chat)));
}

void CheckFileExist(tagTypeUin chat, IZQData* file) {
  const CZQStringW path = Bag(file).GetString("strAbsoluteFilePath");
  // Tells whether the box holds this path, not whether the disk does. The answer goes into the bag
  // that asked.
  Bag(file).Set("bExist", std::ranges::count(ContentOf(chat), path, &devhost::InputItem::path) > 0);
}

BOOL AddFileInEditRECtrl(tagTypeUin chat, LPCWSTR path, IZQData* file) {
  // Without "bEdit" the box stays as it is, and FALSE tells the caller so.
  if (!Bag(file).GetBool("bEdit")) return FALSE;
  ContentOf(chat).push_back({.path = path});
  return TRUE;
}

BOOL QueryRichFrame(tagTypeUin chat, IZQData* data) {
  const Bag query = data;
  return query.GetBool("bQueryInEdit") && query.GetGuid("guidSeekFrame") == kInputFileFrame &&
         CountFiles(chat) > 0;
}

}  // namespace Util::ChatRichEdit
