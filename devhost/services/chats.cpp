/*
 * Keeps the open chat windows in one map by chat and tells the plug-in's extensions what happens
 * to them. Open builds a window from the layout and announces it, and Close announces the end
 * before it destroys the window. The functions in Util::ChatSession are the plug-in's way in: they
 * look up or open windows through the Chats service and add events and tips to its lists.
 */
#include "devhost/services/chats.h"

#include "devhost/libs/resources.h"
#include "devhost/services/input_box.h"
#include "devhost/services/messages.h"
#include "devhost/ui/desktop.h"
#include "host/task_event.h"

namespace devhost {
namespace {

struct ErrorListener : Listener<ITaskEventExt> {
  STDMETHODIMP OnTaskEvent(DWORD, IZQData* data) override {
    const Bag event = data;
    if (event.GetDWord("dwEventID") == kTaskErrorEvent) {
      The<Chats>().errors.push_back(event.GetString("strError"));
    }
    return S_OK;
  }
};

class ChatFrame : public CComObjectRoot, public IDispatchImpl<IWBChatSession> {
 public:
  COM_MAP(IWBChatSession);

  explicit ChatFrame(DWORD uin) : m_uin(uin) {}

  STDMETHODIMP GetUin(DWORD* uin) override { return Give(uin, m_uin); }

 private:
  const DWORD m_uin;
};

Bag WithChatType(Bag data, ChatId chat) {
  // A null bag is replaced first, so that listeners can read the chat's type even when the event
  // has no data of its own.
  if (!data) data = Bag::Create();
  return data.Set("nChatFrameType", chat.type);
}

}  // namespace

Chats::Chats() { The<Core>().AddListener<ErrorListener>(); }

Element& Chats::Open(ChatId chat) {
  if (!Window(chat)) {
    const XmlNode layout = Resources::Layout(L"Host.xml|ChatWindow").value();
    // The window enters the map before it is built and announced, so a listener that looks the
    // chat up during FrameCreated already finds it. A chat that is open already is returned as it
    // is, with no second event.
    const auto window = m_windows[chat] = The<Desktop>().NewElement(layout.name);
    The<Desktop>().Build(layout, window, nullptr);
    Window(chat)->Hide(false);
    RaiseFrameEvent(chat, ChatEvent::FrameCreated);
    The<Messages>().OnChatOpened(chat);
  }
  return *Window(chat);
}

Element* Chats::Window(ChatId chat) const {
  const auto window = m_windows.find(chat);
  return window == m_windows.end() ? nullptr : Element::From(window->second);
}

bool Chats::CanClose(ChatId chat) {
  for (const auto& extension : The<Core>().Extensions<IWBChatFrameExt>()) {
    // An extension that leaves the answer alone agrees to the closing. The first refusal ends the
    // asking.
    BOOL canClose = TRUE;
    extension->OnComfirmCanCloseCF(chat.uin, WithChatType({}, chat), TRUE, &canClose);
    if (!canClose) return false;
  }
  return true;
}

void Chats::Close(ChatId chat) {
  if (!Window(chat)) return;
  // The extensions and the messages are told while Window() still finds the chat.
  RaiseEvent(chat, ChatEvent::Closing);
  The<Messages>().OnChatClosing(chat);
  The<InputBox>().Of(chat).clear();
  // Taking the window out of the map before destroying it means that no lookup finds one half
  // destroyed. The test covers a listener that has closed the chat during the Closing event.
  if (const auto window = m_windows.extract(chat)) window.mapped()->Destroy();
}

void Chats::RaiseEvent(ChatId chat, ChatEvent event, Bag data) {
  // Recorded before anyone is told, so the list keeps the order of raising even if a listener
  // raises another event. Frame events are not recorded.
  events.emplace_back(chat, event);
  The<Core>().Notify(&IWBChatFrameExt::OnEvent, chat.uin, event,
                     WithChatType(std::move(data), chat));
}

void Chats::RaiseFrameEvent(ChatId chat, ChatEvent event) {
  The<Core>().Notify(&IWBChatFrameEvt::OnChatFrameEvent, Make<ChatFrame>(chat.uin), event,
                     WithChatType({}, chat));
}

// Starts again from the first entry each time, since Close removes entries and its listeners may
// change the map, which could leave an iterator invalid.
void Chats::Stop() {
  while (!m_windows.empty()) Close(m_windows.begin()->first);
}

}  // namespace devhost

namespace Util::ChatSession {

using devhost::Chats;
using devhost::The;

BOOL IsChatSessionOpen(DWORD uin, ChatType type) {
  return The<Chats>().Window({uin, type}) != nullptr;
}

BOOL OpenChatSession(DWORD uin, ChatType type, IZQData*) {
  return The<Chats>().Open({uin, type}).Visible();
}

CComPtr<IYKFrame> GetChatSessionMainWnd(DWORD uin, ChatType type) {
  devhost::Element* window = The<Chats>().Window({uin, type});
  return window ? Query<IYKFrame>(window->Owner()) : nullptr;
}

CComPtr<IYKFrame> GetChatSessionViewFrame(DWORD uin, ChatType type) {
  const devhost::Element* window = The<Chats>().Window({uin, type});
  // The view is the window's first child, so the layout must list it first.
  return window ? Query<IYKFrame>(window->Children().front()->Owner()) : nullptr;
}

HWND GetChatSessionMainHWnd(DWORD uin, ChatType type) {
  HWND handle = nullptr;
  if (const auto window = GetChatSessionMainWnd(uin, type)) window->GetHWND(&handle);
  return handle;
}

BOOL ChatFrameEvent(DWORD uin, ChatType type, ChatEvent event, IZQData* data) {
  The<Chats>().RaiseEvent({uin, type}, event, data);
  return TRUE;
}

BOOL WriteTipInChatSession(DWORD, ChatType, IZQData* tip) {
  The<Chats>().tips.push_back(Bag(tip).GetString("strText"));
  return TRUE;
}

BOOL DeleteTipInContactChatSession(DWORD, IZQData* tip) {
  The<Chats>().deletedTips.push_back(Bag(tip).GetDWord("nBlueBarID"));
  return TRUE;
}

}  // namespace Util::ChatSession
