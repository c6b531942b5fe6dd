// The rich edit that shows a chat's messages, and the frames and objects inside it.
#pragma once

#include <richedit.h>
#include <richole.h>

#include "host/chat.h"
#include "host/msg_pack.h"
#include "host/strings.h"
#include "host/ui.h"

struct IYKRichEdit : IYKControl {
  RESERVED_SLOTS(234, 2);
  // The characters of the item that the context menu is open on; `end` is past the last.
  STDMETHOD(GetItemRange)(LONG* start, LONG* end) PURE;
  RESERVED_SLOTS(237, 32);
  RESERVED_SLOTS(269, 32);
  RESERVED_SLOTS(301, 32);
  RESERVED_SLOTS(333, 28);
  STDMETHOD(GetOleInterface)(IRichEditOle** objects) PURE;
};
DECLARE_IID(IYKRichEdit, "30490C91-938A-4F93-9148-BD9EC597082C");

struct IWBChatRichEdit : IYKRichEdit {
  RESERVED_SLOTS(362, 32);
  RESERVED_SLOTS(394, 8);
  // The point is in the coordinates of the topmost frame. The bag holds "DataMsg".
  STDMETHOD(GetMsgDataByPoint)(POINT point, IZQData** data, DWORD flags, BOOL wholeRow) PURE;
};
DECLARE_IID(IWBChatRichEdit, "51A12AC0-46F0-4CB9-A6CC-BB88A0153DBF");

// One that shows messages, unlike the input box.
struct IWBMsgRichEdit : IWBChatRichEdit {};
DECLARE_IID(IWBMsgRichEdit, "74F415C7-E9E3-4DC8-9117-0B4E9174AD63");

// The two ancestors by which a frame knows where it is shown: a chat's view, which is hidden while
// its tab is not the selected one, and the viewer of past messages.
struct IWBHostView : IYKControl {};
DECLARE_IID(IWBHostView, "1162FBF1-B8A3-4376-B26E-DA693A659CE8");

struct IWBViewerFrame : IYKControl {};
DECLARE_IID(IWBViewerFrame, "6074FAB8-660A-4103-958C-F8C0709CB681");

// Called for the frame of each custom element. `data` holds "pInfoData", "pCustomData", "DataMsg",
// "dwTime", "dwRandom", "nSource" and "iFrameContainer", which is the rich edit.
struct IWBRichFrameExt : IUnknown {
  STDMETHOD(OnFrameCreate)(REFCLSID frameClass, IZQData* data, IYKElement* parent) PURE;
};
DECLARE_IID(IWBRichFrameExt, "89E1FE1B-3360-4F70-90BF-F6589FC7C2C5");

// "pRichFrameObj" of the event RichFrameCreated.
struct IWBRichFrameObj : IUnknown {
  STDMETHOD(GetElement)(IYKFrame** element) PURE;
};
DECLARE_IID(IWBRichFrameObj, "5AF16B64-0B61-457B-9D56-6F20D155F4FC");

// Any object that is embedded in a rich edit.
struct IWBRichOleObject : IUnknown {};
DECLARE_IID(IWBRichOleObject, "51032F96-C58C-4E41-B8DE-967D2680ADEB");

// The host wants the record prepared just so. Only the path has a known meaning.
struct tagRichFileInfo {
  DWORD reserved0 = 1;
  CZQStringW localPath;
  DWORD reserved1 = 1;
  DWORD reserved2 = 0;
  BYTE reserved3[32] = {};
  CZQStringW reserved4;
  CComPtr<IUnknown> reserved5;
  DWORD reserved6 = 0;
  CZQStringW reserved7;
  DWORD reserved8[3] = {1, 0, 6};
  CComPtr<IUnknown> reserved9[2];
  CZQStringW reserved10;
  DWORD reserved11 = 0;
  CComPtr<IUnknown> reserved12;
};
ASSERT_32_BIT_SIZE(tagRichFileInfo, 96);

// An embedded object that stands for a local file.
struct IWBRichFileObject : IUnknown {
  RESERVED_SLOTS(3, 1);
  STDMETHOD(GetFileInfo)(tagRichFileInfo* info) PURE;
};
DECLARE_IID(IWBRichFileObject, "EF26B03E-38ED-4536-92D8-0331A6A6FC6D");

namespace Util::ChatSession {

// Shows a message in the user's own chat; nothing is sent.
HOST_API BOOL WriteMsgInChatSession(DWORD uin, ChatType type, IZQMsgPack* pack, DWORD showType,
                                    IZQData* show, BOOL scrollToEnd);

}  // namespace Util::ChatSession
