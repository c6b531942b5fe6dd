/*
 * Keeps the messages of all chats in one list and gives each a frame while its chat's window is
 * open. Receive, for announced files, and Write, for what a plug-in has built, both end in Keep,
 * which stores the message and shows it. A file's frame is filled by a task-control extension,
 * other frames by the pack's custom elements. The random number ties the message of the user's own
 * upload to the file announced later: it prevents a second message and lets Confirm find the
 * first.
 */
#include "devhost/services/messages.h"

#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "devhost/libs/resources.h"
#include "devhost/services/links.h"
#include "devhost/services/msg_packs.h"
#include "devhost/ui/rich_edit.h"
#include "host/account.h"
#include "host/revoke.h"
#include "host/task_ctrl.h"

namespace devhost {
namespace {

// "nSource" of a frame.
enum class FrameSource : int { Chat = 1, Viewer = 2 };

// What only the server knows of a message.
Bag CustomDataOf(const SharedFile& file) { return Bag::Create().Set("u64MsgSeq", file.order); }

// The window's layout must hold a rich edit under this name, as neither the search nor the cast is
// checked.
RichEdit& RichEditOf(const Element& window) {
  return static_cast<RichEdit&>(*window.Find(L"ShowMsgRichEdit"));
}

Bag FrameData(const Message& message, RichEdit& edit, FrameSource source) {
  return Bag::Create()
      .SetInterface("iFrameContainer", edit.Owner())
      .Set("nSource", source)
      .Set("bHistoryMsgItem", source == FrameSource::Viewer)
      .Set("DataMsg", message.data)
      .Set("dwTime", HeadOf(message.Pack()).GetDWord("dwTime"))
      .Set("dwRandom", message.random);
}

void FillWithFileControl(IYKElement* frame, const Bag& file, const Bag& frameData) {
  // The first extension to give a control fills the frame, and the rest are not asked. If none
  // does, the frame stays empty.
  for (const auto& extension : The<Core>().Extensions<IGroupFileTaskCtrlExt>()) {
    Bag answer;
    extension->GetDownloadTaskMsgData(file, nullptr, answer.Put());
    if (const auto control = answer.GetInterface<IYKFrame>("pObjCtrl")) {
      control->Create(frame, frameData);
      return;
    }
  }
}

void FillWithCustomElements(IYKElement* frame, const Message& message, const Bag& frameData) {
  UINT count = 0;
  message.Pack()->GetElementCount(&count);
  for (UINT i = 0; i < count; ++i) {
    const auto element = GetMsgElement<IZQCustomElement>(message.Pack(), i);
    // Text, file and structured elements end here: only custom ones name a frame class for the
    // extensions.
    if (!element) continue;
    Bag kept;
    element->GetData(kept.Put());
    const Bag info = kept.GetBag("pInfoData")
                         .Set("nChatFrameType", message.chat.type)
                         .Set("dwChatFrameID", message.chat.uin);
    // Each element gets a clone, so that its data does not overwrite what an extension may have
    // kept from an earlier element's bag.
    const Bag data =
        frameData.Clone().Set("pInfoData", info).Set("pCustomData", kept.GetBag("pCustomData"));
    The<Core>().Notify(&IWBRichFrameExt::OnFrameCreate, kept.GetGuid("guidFrame"), data, frame);
  }
}

// Gives the message a frame in that window.
void Show(Message& message, const Element& window, FrameSource source) {
  RichEdit& edit = RichEditOf(window);
  // The frame is stored in the message passed in, so a caller that shows a kept message must pass
  // the one in `all`, not a copy.
  message.frame = edit.AddFrame(message.data);
  const Bag frameData = FrameData(message, edit, source);
  if (message.file) {
    FillWithFileControl(message.frame, message.file, frameData);
  } else {
    FillWithCustomElements(message.frame, message, frameData);
  }
}

// Takes the message by value: Show sets the copy's frame, and the kept message still points to its
// frame in the chat.
Element* ShowApart(Message copy, LPCWSTR layoutName, FrameSource source) {
  const XmlNode layout = Resources::Layout(layoutName).value();
  const auto window = The<Desktop>().NewElement(layout.name);
  The<Desktop>().Build(layout, window, nullptr);
  Element::From(window)->Hide(false);
  Show(copy, *Element::From(window), source);
  return copy.Control();
}

// The bags of a plug-in's elements may lead back to the pack, so it is taken apart.
void Dispose(const Message& message) {
  if (message.frame) message.frame->Destroy();
  // Each removal moves the next element to index 0, and RemoveElement fails on an empty pack,
  // which ends the loop. Two elements take three calls.
  while (SUCCEEDED(message.Pack()->RemoveElement(0))) {
  }
}

}  // namespace

Messages::Messages() {
  The<Desktop>().OfferKind<RichEdit>(L"richedit");
  The<Desktop>().OfferKind<FrameImpl<IWBHostView>>(L"chatview");
  The<Desktop>().OfferKind<FrameImpl<IWBViewerFrame>>(L"viewer");
  // The callback holds `this`, so Stop has to clear it while the object still lives.
  The<GroupSpace>().onAnnounced = [this](const SharedFile& file) { OnAnnounced(file); };
}

// Takes apart what Stop has left, which are the messages that still had a frame.
Messages::~Messages() { std::ranges::for_each(all, Dispose); }

Bag Messages::Describe(const SharedFile& file) {
  const Bag element = Bag::Create()
                          .Set("uint32_bus_id", file.busId)
                          .SetUtf8("bytes_file_path", file.FileId())
                          .Set("uint64_file_size", file.size)
                          .Set("str_file_name", file.name);
  return Bag::Create()
      .Set("dwGroupId", file.groupUin)
      .Set("dwSenderUin", file.sender)
      .SetUtf8("bytes_title", file.name)
      .Set("msg_content_info", Array::Create().Append(Bag::Create().Set("msg_file", element)));
}

Message& Messages::Receive(const SharedFile& file, Bag form) {
  const auto pack = NewMsgPack();
  // Replaces the time and random number that the new pack made up with the file's own. It must
  // come before Keep, which may show the message at once and reads the time from this head.
  pack->SetHead(Bag::Create()
                    .Set("dwTime", file.time)
                    .Set("dwRandom", file.random)
                    .Set("pCustomData", CustomDataOf(file)));
  return Keep({.chat = {file.groupUin, ChatType::Group},
               .data = Bag::Create().SetInterface("iMsgPack", pack),
               .random = file.random,
               .file = form ? form : Describe(file),
               .fileId = file.id});
}

Message& Messages::Write(ChatId chat, const Bag& data, const Bag& behaviour) {
  // Taken from the pack's head, so that WithRandom finds this message when the server announces
  // the upload. The file id stays empty until Confirm.
  const DWORD random = Util::Msg::GetMsgRand32(data.GetInterface<IZQMsgPack>("iMsgPack"));
  return Keep({.chat = chat, .data = data, .random = random, .behaviour = behaviour});
}

Message* Messages::Find(const SharedFile& file) {
  const auto found = std::ranges::find(all, file.id, &Message::fileId);
  return found == all.end() ? nullptr : &*found;
}

Message* Messages::WithRandom(DWORD random) {
  const auto found = std::ranges::find(all, random, &Message::random);
  return found == all.end() ? nullptr : &*found;
}

Element* Messages::ShowInViewer(const Message& message) {
  return ShowApart(message, L"Host.xml|ViewerWindow", FrameSource::Viewer);
}

Element* Messages::ShowInCombined(const Message& message) {
  Message quoted = message;
  // The mark goes into a clone, as the copied message may still share its bag with the kept one.
  quoted.file = message.file.Clone().Set("bIsInCombineMsg", true);
  return ShowApart(quoted, L"Host.xml|CombinedWindow", FrameSource::Chat);
}

void Messages::Confirm(const SharedFile& file) {
  // The message may be gone, for instance because its chat was closed. The extensions are told all
  // the same.
  if (Message* message = WithRandom(file.random)) {
    message->file = Describe(file);
    message->fileId = file.id;
  }
  The<Core>().Notify(&IRevokeMessageNotifyEventExt::OnUpdateFileMsgPack4AmboUploadCtrl,
                     RevokeMessage::SessionType::SESSION_TYPE_GROUP, file.groupUin, file.time, 0,
                     file.id, CustomDataOf(file));
}

void Messages::OnChatOpened(ChatId chat) {
  // The kept messages come first. Receive below adds to `all` and shows the message itself, so in
  // the other order this loop would show those files a second time.
  for (Message& message : all) {
    if (message.chat == chat) Show(message, *The<Chats>().Window(chat), FrameSource::Chat);
  }
  if (chat.type != ChatType::Group) return;
  for (const SharedFile& file : The<GroupSpace>().Files(chat.uin)) {
    // A random number of 0 stands for none and could not be matched to a message, so such a file
    // gets no message here.
    if (file.random != 0 && !WithRandom(file.random)) Receive(file);
  }
}

void Messages::OnChatClosing(ChatId chat) {
  RemoveIf([&](const Message& message) { return message.chat == chat; });
}

void Messages::RemoveRevoked() {
  RemoveIf([](const Message& message) {
    // A message without a file id is no file's, or is an upload not yet confirmed, and stays.
    return !message.fileId.IsEmpty() && !The<GroupSpace>().Find(message.chat.uin, message.fileId);
  });
}

void Messages::Stop() {
  // Cleared first, so that no announcement adds a message from here on. Messages with a frame stay
  // until their chat closes or the destructor runs.
  The<GroupSpace>().onAnnounced = nullptr;
  RemoveIf([](const Message& message) { return !message.frame; });
}

STDMETHODIMP Messages::WriteMsg(LPCWSTR sessionKind, IZQData* message, IZQData* behaviour, LPARAM) {
  const Message written{.chat = {}, .data = message};
  int64_t uin = 0;
  Util::Convert::StringToInt64(written.data.GetString("key"), uin);
  // Later steps use the pack without a check, so a message without one is turned away here, as is
  // any session but a group's.
  if (FromBstr(sessionKind) != L"group" || uin == 0 || !written.Pack()) return E_INVALIDARG;
  if (Fails("messages.write")) return E_FAIL;
  Write({static_cast<DWORD>(uin), ChatType::Group}, message, behaviour);
  return S_OK;
}

STDMETHODIMP Messages::RouteData(LPCWSTR route, IZQData* input, IZQData* output) {
  // Goes to PassOn and not to Route: a filter that calls this from its OnRouteData reaches the
  // next filter, while Route would start again at the first.
  return The<DataRoutes>().PassOn(route, input, output);
}

Message& Messages::Keep(Message message) {
  // A list keeps its elements in place, so the reference that Receive and Write give out holds
  // until that message is removed.
  Message& kept = all.emplace_back(std::move(message));
  if (const Element* window = The<Chats>().Window(kept.chat))
    Show(kept, *window, FrameSource::Chat);
  return kept;
}

void Messages::OnAnnounced(const SharedFile& file) {
  const bool open = The<Chats>().Window({file.groupUin, ChatType::Group});
  // A closed chat is passed over, since OnChatOpened later takes the files from the group's space.
  // The user's own upload already has a message with this random number.
  if (open && !WithRandom(file.random)) Receive(file);
  if (file.sender == Util::Contact::GetSelfUin() && !holdConfirmations) {
    // Posted, so the confirmation comes from the loop and not within the announcement. The file is
    // captured by value, as the reference may not last that long.
    The<Loop>().Post([this, file] { Confirm(file); });
  }
}

void Messages::RemoveIf(const std::function<bool(const Message&)>& matches) {
  std::list<Message> removed;
  for (auto message = all.begin(); message != all.end();) {
    // The iterator moves on before the splice, because afterwards `current` belongs to the other
    // list and would lead on through that one.
    const auto current = message++;
    if (matches(*current)) removed.splice(removed.end(), all, current);
  }
  // Frames are destroyed only once the walk is over, so nothing that this sets off can disturb the
  // iteration, and the messages are no longer found in `all`.
  std::ranges::for_each(removed, Dispose);
}

}  // namespace devhost

BOOL Util::ChatSession::WriteMsgInChatSession(DWORD uin, ChatType type, IZQMsgPack* pack, DWORD,
                                              IZQData* show, BOOL) {
  if (!pack || devhost::Fails("messages.write")) return FALSE;
  // The pack goes into a clone, so the caller's bag does not gain it.
  const Bag data = Bag(show).Clone().SetInterface("iMsgPack", pack);
  devhost::The<devhost::Messages>().Write({uin, type}, data, show);
  return TRUE;
}
