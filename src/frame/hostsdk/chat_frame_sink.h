// The sink for a chat window's events.
#pragma once

#include "frame/hostsdk/sink.h"
#include "host/chat.h"

// A buddy, a group and a discussion can have the same uin, so this sink first checks that the uin
// fits the chat type. It leaves that type under both "nChatFrameType" and "nChatType".
struct CWBChatFrameExt : Sink<IWBChatFrameExt> {
  STDMETHODIMP OnEvent(DWORD uin, ChatEvent event, IZQData* data) override;
  STDMETHODIMP OnComfirmCanCloseCF(DWORD uin, IZQData* data, BOOL mayAsk, BOOL* canClose) override;
};
