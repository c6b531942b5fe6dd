// Sending a message to the other side of a chat.
#pragma once

#include "host/core.h"
#include "host/msg_pack.h"

// Of a send, and of a key request. Every other result, 0 included, is a failure.
inline constexpr int kSessionSuccess = -2;

struct IZQSessionSendSink : IUnknown {
  STDMETHOD(OnSendMsgReply)(int result, IZQMsgPack* sent, LPARAM) PURE;
  RESERVED_SLOTS(4, 3);
};
DECLARE_IID(IZQSessionSendSink, "9B52D0E7-14A6-4C8F-83D9-E67A2F0B5C31");

struct IZQMsgSession : IUnknown {
  // Only a temporary session needs a key.
  STDMETHOD(SendMsg)(IZQMsgPack* pack, IZQBuffer* key, IZQSessionSendSink* sink, LPARAM) PURE;
  STDMETHOD(GetSessionKind)(int* kind) PURE;
};
DECLARE_IID(IZQMsgSession, "3F07A8C5-B29D-4E16-9D40-58C1E6A7F9B2");

struct IZQSessionService : IUnknown {
  STDMETHOD(GetSession)(DWORD uin, IZQMsgSession** session) PURE;
};

struct IGroupSessionService : IZQSessionService {};
DECLARE_IID(IGroupSessionService, "94160931-CBDD-4A1D-BCCA-F99E91C7E328");

struct IBuddySessionService : IZQSessionService {};
DECLARE_IID(IBuddySessionService, "C595A299-5908-432C-8BBD-D6ACBFE03D14");

struct IDiscussSessionService : IZQSessionService {};
DECLARE_IID(IDiscussSessionService, "D59D2102-E96C-4E74-B3EC-8E33DE6C88A7");

struct ITempSessionService : IUnknown {
  STDMETHOD(GetTempSession)(IZQData* peer, IZQMsgSession** session) PURE;  // {"dwToUin"}
};
DECLARE_IID(ITempSessionService, "2E295D63-0EEE-4BAD-8077-0D49563B8F5F");

struct ITempSessionKeyService : IUnknown {
  // Calls back with the result and a bag whose "bufDigitalKey" is a secret.
  STDMETHOD(RequestKey)(DWORD peerUin, int sessionKind, IZQCallback* callback) PURE;
};
DECLARE_IID(ITempSessionKeyService, "1CD83340-009D-4148-911A-9C10D9098949");
