// A chat's frame as an object, its input box, and who may speak in a group.
#pragma once

#include "host/chat.h"

// What a chat's frame object also is.
struct IWBChatSession : IDispatch {
  RESERVED_SLOTS(7, 4);
  STDMETHOD(GetUin)(DWORD* uin) PURE;
};
DECLARE_IID(IWBChatSession, "CA98F745-7099-433A-8965-77594013246E");

struct IWBChatFrameEvt : IUnknown {
  STDMETHOD(OnChatFrameEvent)(IUnknown* chatFrame, ChatEvent event, IZQData* data) PURE;
};
DECLARE_IID(IWBChatFrameEvt, "149A2242-434A-41A2-AC67-647DFB861430");

struct IZQGroupMuteService : IDispatch {
  RESERVED_SLOTS(7, 4);
  // A muted group still hears its owner and its administrators.
  STDMETHOD(IsGroupMuted)(DWORD groupUin, BOOL* muted) PURE;
  STDMETHOD(IsMemberMuted)(DWORD groupUin, DWORD memberUin, BOOL* muted) PURE;
};
DECLARE_IID(IZQGroupMuteService, "C4C69B44-AD12-4959-BCFA-FA0B52F87323");

struct tagTypeUin {
  DWORD uin;
  ChatType type;
};

// The frame of a file that waits in the input box.
inline constexpr GUID kInputFileFrame = ATL::Guid("C000D7D8-16D4-43BD-AE33-3DD6722DE33D");

namespace Util::ChatRichEdit {

// Sets "dwFileCount".
HOST_API void GetEditFileCount(tagTypeUin chat, IZQData* result);
// Sets "bExist" for the file's "strAbsoluteFilePath".
HOST_API void CheckFileExist(tagTypeUin chat, IZQData* file);
HOST_API BOOL AddFileInEditRECtrl(tagTypeUin chat, LPCWSTR path, IZQData* file);
// Whether there is a frame of the class "guidSeekFrame"; with "bQueryInEdit", in the input box.
HOST_API BOOL QueryRichFrame(tagTypeUin chat, IZQData* query);

}  // namespace Util::ChatRichEdit

namespace Util::ChatSession {

// The tip is named by "nBlueBarID".
HOST_API BOOL DeleteTipInContactChatSession(DWORD uin, IZQData* tip);

}  // namespace Util::ChatSession
