// What a message's menu can ask of the chat that shows it.
#pragma once

#include "host/chat.h"

// `info` names the chat, its rich edit and the point of the message in it.
struct IMsgReplyExt : IUnknown {
  STDMETHOD(CanShowMsgReplyMenu)(IZQData* info, BOOL* canShow) PURE;
  STDMETHOD(DoMsgReply)(IZQData* info) PURE;
};
DECLARE_IID(IMsgReplyExt, "0BC11BAC-BBAA-4F52-9D36-07F6D32B5357");

// Runs the entry "name" of the chat's own menu on the message "MsgDataByPoint".
inline constexpr DWORD kRunMessageMenuEntry = 225;

// An interface of a chat session.
struct IWBChatCommands : IUnknown {
  STDMETHOD(RunCommand)(DWORD command, IZQData* data) PURE;
};
DECLARE_IID(IWBChatCommands, "0D3F5C3C-F02F-44BC-ACB9-56D9DAD16C96");

struct IChatWindowService : IDispatch {
  RESERVED_SLOTS(7, 19);
  STDMETHOD(GetCurrentFrame)(IYKFrame** frame) PURE;
};
DECLARE_IID(IChatWindowService, "1B80B301-7A64-4A05-BCF2-A689197D8344");

namespace Util::ChatSession {

// Null while the chat is closed.
HOST_API CComPtr<IUnknown> QueryZQChatSession(DWORD uin, ChatType type);

}  // namespace Util::ChatSession
