/*
 * Asks the plug-in to send a file as a document, then follows the newest bubble until its sending
 * label is gone. The request has to come first, as the bubble is looked up among the chat's
 * messages. The bubble's state is read from three labels, and the link from the last message that
 * the chat sessions delivered.
 */
#include "devhost/app/doc_sending.h"

#include "devhost/app/client.h"
#include "devhost/app/console.h"
#include "devhost/core.h"
#include "devhost/libs/loop.h"
#include "devhost/services/chat_sessions.h"
#include "devhost/services/documents.h"
#include "devhost/services/messages.h"

namespace devhost {
namespace {

void ShowBubble(const Element& bubble) {
  CZQStringW line = bubble.Find(L"Title")->Text() + L": " + StateOf(bubble);
  if (bubble.Find(L"SendingL")->Visible()) {
    line += L" " + bubble.Find(L"SendingProgress")->Property("value") + L"%";
  }
  console::Progress(line);
}

}  // namespace

Element* NewestBubble() {
  // Goes backwards, so the first match is the newest. Messages without a control, or with one of
  // another name, are passed over.
  for (const Message& message : std::views::reverse(The<Messages>().all)) {
    Element* control = message.Control();
    if (control && control->Name() == L"DocMsgCtrl") return control;
  }
  return nullptr;
}

CZQStringW StateOf(const Element& bubble) {
  for (const LPCWSTR name : {L"SendingL", L"SendSucL", L"SendFailedL"}) {
    if (const Element* part = bubble.Find(name); part->Visible())
      return part->Children()[0]->Text();
  }
  return {};
}

Element* AwaitBubble(const std::function<void(const Element&)>& watch) {
  The<Loop>().RunUntil([&] {
    const Element* bubble = NewestBubble();
    if (bubble && watch) watch(*bubble);
    // A missing bubble counts as not finished, so the wait goes on for one that has yet to appear.
    return bubble && !bubble->Find(L"SendingL")->Visible();
  });
  return NewestBubble();
}

HRESULT RequestDocumentMessage(const std::filesystem::path& file) {
  The<Chats>().Open();
  CComPtr<IDocMsgMgr> manager;
  The<Core>().GetHostService(__uuidof(IDocMsgMgr), manager.PutVoid());
  return manager->ShowMsg2Ambo(kGroupUin, ChatType::Group,
                               Bag::Create().Set("bsFilePath", file.c_str()));
}

CZQStringW SendDocumentAndShow(const std::filesystem::path& file) {
  const auto& tips = The<Chats>().tips;
  // Tells a tip of this request from older ones: with 2 tips before and 3 after, the last one is
  // the reason.
  const size_t tipsBefore = tips.size();
  // Only 1 (S_FALSE) says that the plug-in wrote a message. When it writes none, its tip says why.
  if (RequestDocumentMessage(file) != S_FALSE) {
    const CZQStringW why = tips.size() > tipsBefore ? tips.back() : L"no document was sent";
    throw Failure{console::Printable(file.filename().c_str()) + L": " + why};
  }
  const Element* bubble = AwaitBubble(ShowBubble);
  Require(bubble, L"the chat shows no document");
  // The wait ends on failure as well as on success, so success is checked here, and the failure
  // carries the label's text.
  Require(bubble->Find(L"SendSucL")->Visible(),
          bubble->Find(L"Title")->Text() + L": " + StateOf(*bubble));
  return LinkIn(The<ChatSessions>().delivered.back().xml);
}

}  // namespace devhost
