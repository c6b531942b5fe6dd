// The host's UI framework: what all elements, frames and windows can do.
#pragma once

#include "atl/com_ptr.h"
#include "host/data.h"
#include "host/ui_messages.h"

struct IYKElement;
struct IYKTexture;
struct IZQCore;

struct IYKElementDestroyListener : IDispatch {
  STDMETHOD(OnYKElementDestroy)(IYKElement* element) PURE;
};
DECLARE_IID(IYKElementDestroyListener, "F830282F-3599-42C2-83D6-D3F94849F08B");

// A parent holds its children and destroys them with itself. A window without a parent is held by
// the framework until it is destroyed.
struct IYKElement : IDispatch {
  STDMETHOD(Create)(IYKElement* parent, IZQData* data) PURE;
  RESERVED_SLOTS(8, 1);
  STDMETHOD(Close)() PURE;    // Ends the element, through its owner's Destroy.
  STDMETHOD(Destroy)() PURE;  // The teardown, which custom controls override.
  STDMETHOD(IsValid)(BOOL* valid) PURE;
  // The owner is the custom control that wraps the element, else the element itself. It is not
  // held, and it stands for the element in the tree and in every event.
  // The host's contract gives GetOwner only; SetOwner is inferred from it. A control passes every
  // call on to its element, which so never meets the control: for GetOwner to answer the control,
  // and a found child or an event's source to be it, the control must name itself once. It does
  // so here, at the position before GetOwner. The README asks this of a host's framework.
  STDMETHOD(SetOwner)(IYKElement* owner) PURE;
  STDMETHOD(GetOwner)(IYKElement** owner) PURE;
  STDMETHOD(SetExtraData)(IZQData* data) PURE;
  STDMETHOD(GetExtraData)(IZQData** data) PURE;
  STDMETHOD(BeginUpdate)() PURE;
  STDMETHOD(EndUpdate)() PURE;
  RESERVED_SLOTS(18, 4);
  STDMETHOD(FindChild)(LPCWSTR name, IYKElement** child) PURE;  // At any depth.
  RESERVED_SLOTS(23, 2);
  STDMETHOD(AddDestroyListener)(IYKElementDestroyListener* listener) PURE;
  STDMETHOD(RemoveDestroyListener)(IYKElementDestroyListener* listener) PURE;
  RESERVED_SLOTS(27, 14);
  STDMETHOD(GetName)(BSTR* name) PURE;
  STDMETHOD(SetName)(LPCWSTR name) PURE;
  RESERVED_SLOTS(43, 1);
  STDMETHOD(SetStyle)(LPCWSTR style) PURE;
  STDMETHOD(SetUserData)(IZQData* data) PURE;
  STDMETHOD(GetUserData)(IZQData** data) PURE;
};
DECLARE_IID(IYKElement, "A1767715-E4D9-464D-B62A-57142C58B9EE");

// The runs of positions that an interface here leaves unnamed, as Run(a, first, count), the same
// as its RESERVED_SLOTS lines. A custom control passes these calls on, and the development
// host's elements record them, neither knowing what they take.
#define IYKElement_UNNAMED_SLOTS(Run, a) \
  Run(a, 8, 1) Run(a, 18, 4) Run(a, 23, 2) Run(a, 27, 14) Run(a, 43, 1)

struct IYKFrame : IYKElement {
  STDMETHOD(CloseWin)(int* result) PURE;  // Dismisses a window or popup; `result` may be null.
  STDMETHOD(Show)(int showCommand) PURE;
  STDMETHOD(Refresh)(DWORD flags) PURE;
  RESERVED_SLOTS(50, 1);
  STDMETHOD(GetFrame)(IYKFrame** topmost) PURE;
  STDMETHOD(AddChild)(IYKElement* child, IZQData* data) PURE;
  RESERVED_SLOTS(53, 13);
  STDMETHOD(GetParent)(IYKElement** parent) PURE;
  RESERVED_SLOTS(67, 17);
  STDMETHOD(SetFocus)() PURE;
  STDMETHOD(SetEnabled)(BOOL enabled) PURE;
  STDMETHOD(IsHidden)(BOOL* hidden) PURE;
  STDMETHOD(SetHidden)(BOOL hidden) PURE;
  STDMETHOD(IsVisible)(BOOL* visible) PURE;  // Neither it nor an ancestor is hidden.
  RESERVED_SLOTS(89, 3);
  STDMETHOD(SetMouseEnabled)(BOOL enabled) PURE;
  RESERVED_SLOTS(93, 2);
  STDMETHOD(SetAutoWidth)(BOOL automatic) PURE;
  RESERVED_SLOTS(96, 1);
  STDMETHOD(SetAutoHeight)(BOOL automatic) PURE;
  STDMETHOD(SetBackground)(IYKTexture* texture) PURE;
  RESERVED_SLOTS(99, 11);
  STDMETHOD(SetTipText)(LPCWSTR text) PURE;
  RESERVED_SLOTS(111, 9);
  STDMETHOD(GetRect)(RECT* rect) PURE;
  STDMETHOD(SetRect)(RECT rect) PURE;
  STDMETHOD(GetSize)(SIZE* size) PURE;
  STDMETHOD(SetSize)(int width, int height) PURE;  // A width of -1 fills the parent.
  STDMETHOD(GetDesiredSize)(SIZE* size) PURE;
  RESERVED_SLOTS(125, 4);
  STDMETHOD(SetPosition)(int x, int y) PURE;
  RESERVED_SLOTS(130, 1);
  STDMETHOD(SetMargins)(RECT margins) PURE;
  RESERVED_SLOTS(132, 3);
  STDMETHOD(SetAnchor)(LPCWSTR anchor) PURE;
  RESERVED_SLOTS(136, 1);
  STDMETHOD(SetFillParent)(BOOL fill) PURE;
  RESERVED_SLOTS(138, 1);
  STDMETHOD(SetDraggable)(BOOL draggable) PURE;
  RESERVED_SLOTS(140, 9);
  STDMETHOD(GetScreenRect)(RECT* rect) PURE;
  STDMETHOD(GetHWND)(HWND* window) PURE;
  RESERVED_SLOTS(151, 4);
  STDMETHOD(SetZOrder)(int order) PURE;
  RESERVED_SLOTS(156, 15);
  STDMETHOD(SetCursor)(LPCWSTR cursor) PURE;
  RESERVED_SLOTS(172, 1);
  STDMETHOD(SetMouseTransparent)(BOOL transparent) PURE;
  RESERVED_SLOTS(174, 29);
  STDMETHOD(SetArrangeChildren)(BOOL arrange) PURE;
  RESERVED_SLOTS(204, 5);
  STDMETHOD(SetBackgroundColor)(DWORD argb) PURE;
  RESERVED_SLOTS(210, 24);
};
DECLARE_IID(IYKFrame, "A5DFF81A-B003-4967-A286-87EB38041C7C");

// clang-format off
#define IYKFrame_UNNAMED_SLOTS(Run, a)                                                      \
  Run(a, 50, 1) Run(a, 53, 13) Run(a, 67, 17) Run(a, 89, 3) Run(a, 93, 2) Run(a, 96, 1)       \
  Run(a, 99, 11) Run(a, 111, 9) Run(a, 125, 4) Run(a, 130, 1) Run(a, 132, 3) Run(a, 136, 1)   \
  Run(a, 138, 1) Run(a, 140, 9) Run(a, 151, 4) Run(a, 156, 15) Run(a, 172, 1) Run(a, 174, 29) \
  Run(a, 204, 5) Run(a, 210, 24)
// clang-format on

// An element kind's own methods, and a custom control's, begin at 234.
struct IYKControl : IYKFrame {};
DECLARE_IID(IYKControl, "0BFBD0C8-507B-46DC-BC8C-D68AF3BAF298");

// The framework gives a window one id, the standard window's. Its positions from 234 are these
// two interfaces', which have no id of their own: a window is reached as a standard window.
struct IYKWin : IYKControl {
  RESERVED_SLOTS(234, 16);
  STDMETHOD(SetTopmost)(BOOL topmost) PURE;
  RESERVED_SLOTS(251, 14);
  STDMETHOD(ApplyInitialPlacement)() PURE;
  STDMETHOD(Activate)() PURE;
  RESERVED_SLOTS(267, 9);
  STDMETHOD(ShowModal)(HWND owner, BOOL centered) PURE;
  RESERVED_SLOTS(277, 7);
  STDMETHOD(SetTitle)(LPCWSTR title) PURE;
  STDMETHOD(SetTitleIcon)(LPCWSTR path) PURE;
  STDMETHOD(SetTitleButtons)(BOOL close, BOOL minimize, BOOL maximize) PURE;
  RESERVED_SLOTS(287, 32);
  RESERVED_SLOTS(319, 1);
};

#define IYKWin_UNNAMED_SLOTS(Run, a) \
  Run(a, 234, 16) Run(a, 251, 14) Run(a, 267, 9) Run(a, 277, 7) Run(a, 287, 32) Run(a, 319, 1)

struct IYKPopupWin : IYKWin {};

// A custom window's own methods begin at 320.
struct IYKStandardWin : IYKPopupWin {};
DECLARE_IID(IYKStandardWin, "5EF9D731-6286-480C-9084-7EED19371A70");

struct IYKEventListener : IDispatch {
  STDMETHOD(OnYKEvent)(YKEventId id, IYKElement* source, IZQData* data) PURE;
  STDMETHOD(OnYKNameEvent)(LPCWSTR name, IYKElement* source, IZQData* data) PURE;
};
DECLARE_IID(IYKEventListener, "78B5F698-78D3-46F0-8834-E70176D03440");

struct IYKEventSupporter : IDispatch {
  STDMETHOD(AddEventListener)(YKEventId id, IYKEventListener* listener) PURE;
  STDMETHOD(RaiseEvent)(YKEventId id, IZQData* data) PURE;
  RESERVED_SLOTS(9, 2);
  STDMETHOD(RemoveEventListener)(IYKEventListener* listener) PURE;
};
DECLARE_IID(IYKEventSupporter, "6CCBBC7B-5C0A-49AA-B199-6733FDCD7DD4");

#define IYKEventSupporter_UNNAMED_SLOTS(Run, a) Run(a, 9, 2)

// A control whose inner element has no event supporter answers positions 9 and 10 itself, with
// E_FAIL. A 32-bit callee must then take their arguments off the stack without knowing them, so
// their size is assumed: one pointer, as this header declares them. The README asks this of a
// host's framework.
inline constexpr size_t kEventSupporterUnnamedArgumentBytes = sizeof(ReservedSlot<9>*);

// In both of these, `element` is the one that the message is for, which may be a descendant.
struct IYKMessageListener : IDispatch {
  STDMETHOD(OnMessage)
  (IYKElement* element, YKMessage* message, LPARAM, LPARAM, LPARAM, LPARAM) PURE;
  RESERVED_SLOTS(8, 1);
};
DECLARE_IID(IYKMessageListener, "EC31A64F-0B54-4FCA-A0E2-0745503C6078");

struct IYKMessageHandler : IDispatch {
  STDMETHOD(OnMessage)(IYKElement* element, YKMessage* message, LPARAM, LPARAM, LPARAM) PURE;
  STDMETHOD(OnMessageAfter)(IYKElement* element, YKMessage* message, LPARAM, LPARAM, LPARAM) PURE;
  STDMETHOD(GetHandlerFlags)(DWORD* flags) PURE;
};
DECLARE_IID(IYKMessageHandler, "24A92AD1-D975-4DA9-91B8-9E9DA9EA9C3B");

struct IYKMessageSupporter : IDispatch {
  STDMETHOD(AddMessageListener)(IYKMessageListener* listener) PURE;
  STDMETHOD(RemoveMessageListener)(IYKMessageListener* listener) PURE;
};
DECLARE_IID(IYKMessageSupporter, "85675A56-F6F5-4D26-8334-888FF31DDE43");

inline constexpr LONG kNoSizeLimit = -1;

struct IYKCalcSizeSupporter : IDispatch {
  STDMETHOD(CalcSize)(LONG widthLimit, LONG heightLimit, SIZE* size) PURE;
};
DECLARE_IID(IYKCalcSizeSupporter, "6AD9DE48-EFF6-4432-B542-339A62B03E5E");

struct IZQDump : IUnknown {
  STDMETHOD(Dump)(BSTR* text) PURE;
};
DECLARE_IID(IZQDump, "9294FFA1-C82F-22B5-382C-AA0C9FC6299C");

struct IYKFocusMgr : IDispatch {
  STDMETHOD(GetFocusedElement)(IYKElement** element) PURE;
};
DECLARE_IID(IYKFocusMgr, "A0628F96-C08C-476B-BECF-9CF312CAA06C");

struct IYKTabCtrlMgr : IDispatch {
  STDMETHOD(MoveFocus)(BOOL forward) PURE;
};
DECLARE_IID(IYKTabCtrlMgr, "13AA29E1-06B3-4A5F-9647-B40E620B0CF5");

namespace Util::YK {

// The id of an element kind's interface is also its class id.
HOST_API HRESULT CreateObject(REFCLSID clsid, REFIID iid, void** object);
// Builds the layout "<plug-in>xtml:<file>|<id>" into *element, or into a new element when that is
// null, and creates it under `parent`.
HOST_API HRESULT RawCreateYKElementByXtml(LPCWSTR layout, IYKElement** element, IYKElement* parent,
                                          IZQCore* host, DWORD flags);
HOST_API BOOL IsValidYKElement(IYKElement* element);
HOST_API HYKTEXTURE PrintFrame(IYKFrame* frame, DWORD flags, BOOL withChildren);
HOST_API void ScreenPoint2ClientPoint(IYKFrame* frame, POINT& point);

}  // namespace Util::YK

// Scaling turns the framework's units into the screen's pixels.
namespace Util::YK::DPI {

HOST_API BOOL IsScaleIgnore();
HOST_API BOOL SetScaleIgnore(BOOL ignore);  // Returns the earlier mode.
HOST_API LONG UnscaleLONG(LONG value);
HOST_API void UnscaleRECT(RECT& rect);
HOST_API void ScaleSIZE(SIZE& size);
HOST_API void UnscaleSIZE(SIZE& size);
HOST_API void HandleMessageScale(YKMessage* message);

}  // namespace Util::YK::DPI

template <BOOL Ignore>
class ScaleIgnoreScope {
 public:
  ScaleIgnoreScope() : m_earlier(Util::YK::DPI::SetScaleIgnore(Ignore)) {}
  ScaleIgnoreScope(const ScaleIgnoreScope&) = delete;
  ScaleIgnoreScope& operator=(const ScaleIgnoreScope&) = delete;
  ~ScaleIgnoreScope() { Util::YK::DPI::SetScaleIgnore(m_earlier); }

 private:
  const BOOL m_earlier;
};
using CDPIScaleIgnoreHelper = ScaleIgnoreScope<TRUE>;
using CDPIScaleIgnoreResetHelper = ScaleIgnoreScope<FALSE>;
