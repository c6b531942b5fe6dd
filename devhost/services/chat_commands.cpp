/*
 * Keeps the plug-in's reply and menu requests in lists and does not carry them out. The
 * constructor registers a listener that appends each reply's point to `replies`, and RunCommand
 * appends the entry's name to `menuEntriesRun`. QueryZQChatSession hands out this same service for
 * a chat that is open.
 */
#include "devhost/services/chat_commands.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "host/rich_edit.h"

namespace devhost {
namespace {

struct ReplyListener : Listener<IMsgReplyExt> {
  STDMETHODIMP CanShowMsgReplyMenu(IZQData* info, BOOL* canShow) override {
    return Give(canShow, Bag(info).GetInterface<IWBChatRichEdit>("interfaceRichEdit") != nullptr);
  }
  STDMETHODIMP DoMsgReply(IZQData* data) override {
    const Bag info = data;
    The<ChatCommands>().replies.push_back(
        {info.GetInt("nCollectMousePointX"), info.GetInt("nCollectMousePointY")});
    return S_OK;
  }
};

}  // namespace

ChatCommands::ChatCommands() { The<Core>().AddListener<ReplyListener>(); }

STDMETHODIMP ChatCommands::RunCommand(DWORD command, IZQData* data) {
  if (Fails("chat.command")) return E_FAIL;
  const Bag request = data;
  // A request is refused before it is recorded unless it is the one known command and its bag has
  // "MsgDataByPoint".
  if (command != kRunMessageMenuEntry || !request.Has("MsgDataByPoint")) return E_INVALIDARG;
  menuEntriesRun.push_back(request.GetString("name"));
  return S_OK;
}

STDMETHODIMP ChatCommands::GetCurrentFrame(IYKFrame** frame) {
  return Util::ChatSession::GetChatSessionMainWnd(kGroupUin, ChatType::Group).CopyTo(frame);
}

}  // namespace devhost

CComPtr<IUnknown> Util::ChatSession::QueryZQChatSession(DWORD uin, ChatType type) {
  return IsChatSessionOpen(uin, type) ? devhost::The<devhost::ChatCommands>().KeepAlive() : nullptr;
}
