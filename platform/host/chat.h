// Chat windows and their events.
#pragma once

#include "host/data.h"
#include "host/ui.h"

// "nChatType" and "nChatFrameType" in bags.
enum class ChatType : int { None = -1, Buddy = 0, Group = 1, TempSession = 2, Discuss = 3 };

enum class ChatEvent : int {
  FilesDropped = 0,
  FilesDroppedOrPasted = 5,
  BeforeSend = 8,
  Closing = 16,
  MessagesCleared = 44,
  CloudUploadStarted = 52,
  CloudUploadQueued = 53,
  ShowGroupFiles = 175,
  MessageResent = 182,
  FrameCreated = 500,
  MessageSent = 501,
};

struct IWBChatFrameExt : IUnknown {
  STDMETHOD(OnEvent)(DWORD uin, ChatEvent event, IZQData* data) PURE;
  STDMETHOD(OnComfirmCanCloseCF)(DWORD uin, IZQData* data, BOOL mayAsk, BOOL* canClose) PURE;
};
DECLARE_IID(IWBChatFrameExt, "D5A768FA-E015-4C0B-967A-82A208EA765D");

// A chat that is not open has no frame and no window.
namespace Util::ChatSession {

HOST_API BOOL IsChatSessionOpen(DWORD uin, ChatType type);
HOST_API BOOL OpenChatSession(DWORD uin, ChatType type, IZQData* options);
HOST_API CComPtr<IYKFrame> GetChatSessionViewFrame(DWORD uin, ChatType type);
HOST_API CComPtr<IYKFrame> GetChatSessionMainWnd(DWORD uin, ChatType type);
HOST_API HWND GetChatSessionMainHWnd(DWORD uin, ChatType type);
HOST_API BOOL ChatFrameEvent(DWORD uin, ChatType type, ChatEvent event, IZQData* data);
HOST_API BOOL WriteTipInChatSession(DWORD uin, ChatType type, IZQData* tip);

}  // namespace Util::ChatSession
