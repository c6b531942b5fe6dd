// What the UI framework tells about an element: messages, which travel from the element up through
// its ancestors, and events, which go to those who listen to the element.
#pragma once

#include <oleidl.h>

#include "host/api.h"

DECLARE_HANDLE(HYKTEXTURE);

enum class YKMessageId : DWORD {
  PointerOver = 102,
  ButtonDown = 105,
  ButtonUp = 106,
  Click = 109,
  ContextMenu = 110,
  Key = 203,
  DragBegin = 601,
  DragEnter = 701,
  DragLeave = 702,
  Drop = 704,
  WindowGone = 906,
  CaptureLost = 908,
  Moved = 1101,
  Resized = 1102,
  HiddenChanged = 1108,
};

struct YKMessage {
  YKMessageId id;
  DWORD reserved[4] = {};
};
ASSERT_32_BIT_SIZE(YKMessage, 20);

struct YKKeyMessage : YKMessage {
  UINT virtualKey = 0;
};

struct YKMouseMessage : YKMessage {
  POINT point = {};
};
ASSERT_32_BIT_SIZE(YKMouseMessage, 28);

// The handler fills in what is dragged; the framework takes over both references.
struct YKDragBeginMessage : YKMouseMessage {
  BOOL allowed = TRUE;
  HYKTEXTURE image = nullptr;
  IDataObject* dataObject = nullptr;
  IDropSource* dropSource = nullptr;
  BOOL supplied = FALSE;
};
ASSERT_32_BIT_SIZE(YKDragBeginMessage, 48);

// A control may raise further ids of its own.
enum class YKEventId : DWORD {
  TipLinkClick = 1,
  LinkButtonClick = 101,
  MenuEntryClick = 102,
  BeforeClose = 256,  // A listener sets "bCancelClose" to keep the window.
  Destroyed = 4098,
  Click = 4099,
  LinkClick = 4100,
  UploadComplete = 65568,
  DownloadComplete = 65569,
  RichFrameCreated = 65837,
  NavigateComplete = 66539,
  NavigateError = 66540,
};
