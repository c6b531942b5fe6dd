// The kinds of element that the UI framework offers.
#pragma once

#include "host/ui.h"

struct IYKTexture : IYKElement {
  RESERVED_SLOTS(47, 13);
  STDMETHOD(Load)(LPCWSTR path) PURE;
};
DECLARE_IID(IYKTexture, "40C0A0B4-33E3-4091-AE36-918F9C09E350");

// Loaded by its id, through SetStyle.
struct IYKFont : IYKElement {};
DECLARE_IID(IYKFont, "208308FE-CD22-4420-BF71-80396E326181");

struct IYKLink : IYKElement {
  RESERVED_SLOTS(47, 1);
  STDMETHOD(SetText)(LPCWSTR text) PURE;
};
DECLARE_IID(IYKLink, "6C75C0AE-217A-41AE-8BB0-05E0C300C84E");

struct IYKButton : IYKControl {};
DECLARE_IID(IYKButton, "70551436-19C4-4F25-BFC8-322D86AE1A9C");

// Lays out its children; also the body of a tip.
struct IYKBox : IYKControl {};
DECLARE_IID(IYKBox, "FCAA4CE1-0CCE-4D72-BC81-E95F3CCB86D9");

struct IYKLabel : IYKControl {
  STDMETHOD(GetText)(BSTR* text) PURE;
  STDMETHOD(SetText)(LPCWSTR text) PURE;
  RESERVED_SLOTS(236, 1);
  STDMETHOD(SetTextColor)(DWORD argb) PURE;
  RESERVED_SLOTS(238, 1);
  STDMETHOD(SetFormat)(UINT drawTextFlags) PURE;
  RESERVED_SLOTS(240, 1);
  STDMETHOD(SetFont)(IYKFont* font) PURE;
  RESERVED_SLOTS(242, 1);
  STDMETHOD(SetMaxLines)(int lines) PURE;
  RESERVED_SLOTS(244, 1);
  STDMETHOD(SetMaxWidth)(int width) PURE;
  RESERVED_SLOTS(246, 7);
  STDMETHOD(SetSingleLine)(BOOL singleLine) PURE;
  RESERVED_SLOTS(254, 1);
  STDMETHOD(SetEllipsis)(BOOL ellipsis) PURE;
  RESERVED_SLOTS(256, 1);
  STDMETHOD(SetKeepEnding)(BOOL keep) PURE;
  RESERVED_SLOTS(258, 1);
  STDMETHOD(SetKeptSuffix)(LPCWSTR suffix) PURE;
};
DECLARE_IID(IYKLabel, "CEE5ADED-CDE8-4977-AB89-F83DD988F4B2");

struct IYKLinkButton : IYKControl {
  RESERVED_SLOTS(234, 4);
  STDMETHOD(AttachLink)(IYKLink* link) PURE;
};
DECLARE_IID(IYKLinkButton, "8120B592-654D-4F3D-82EF-0BF35DAA0943");

enum class ProgressMode : int { Still = 1, Running = 2 };

struct IYKProgress : IYKControl {
  STDMETHOD(SetRange)(int low, int high) PURE;
  RESERVED_SLOTS(235, 1);
  STDMETHOD(SetValue)(int value) PURE;
  RESERVED_SLOTS(237, 2);
  STDMETHOD(SetForeground)(IYKTexture* texture) PURE;
  RESERVED_SLOTS(240, 32);
  RESERVED_SLOTS(272, 23);
  STDMETHOD(SetMode)(ProgressMode mode) PURE;
};
DECLARE_IID(IYKProgress, "14953172-B8FB-4751-BF4B-85D8C6CA915D");

enum class ImageDrawMode : int { Stretch = 1 };

struct IYKImage : IYKControl {
  RESERVED_SLOTS(234, 1);
  STDMETHOD(SetImagePath)(LPCWSTR path) PURE;
  RESERVED_SLOTS(236, 1);
  STDMETHOD(SetTexture)(IYKTexture* texture) PURE;
  RESERVED_SLOTS(238, 1);
  STDMETHOD(SetDrawMode)(ImageDrawMode mode) PURE;
  RESERVED_SLOTS(240, 13);
  STDMETHOD(Update)() PURE;
};
DECLARE_IID(IYKImage, "A280366E-B916-4930-9027-24D7F60134F3");

struct IYKAnimation : IYKControl {
  RESERVED_SLOTS(234, 1);
  STDMETHOD(SetImagePath)(LPCWSTR path) PURE;
};
DECLARE_IID(IYKAnimation, "34D624B3-A9F5-49B5-AD9F-E97907020202");

struct IYKMenu;

struct IYKMenuEntry : IYKControl {
  RESERVED_SLOTS(234, 2);
  STDMETHOD(GetText)(BSTR* text) PURE;
  STDMETHOD(SetText)(LPCWSTR text) PURE;
  RESERVED_SLOTS(238, 1);
  STDMETHOD(SetIcon)(LPCWSTR path) PURE;
  RESERVED_SLOTS(240, 1);
  STDMETHOD(SetSubMenu)(IYKMenu* menu) PURE;
  RESERVED_SLOTS(242, 1);
  STDMETHOD(SetSeparator)(BOOL separator) PURE;
};
DECLARE_IID(IYKMenuEntry, "E6258D17-40BC-4F93-8A6E-71C9B3D05A48");

// Loaded by its name, through SetStyle.
struct IYKMenuStyle : IYKElement {};
DECLARE_IID(IYKMenuStyle, "1C32A23B-6DC4-41C5-958D-BA1F75E7ABE9");

struct IYKMenu : IYKControl {
  RESERVED_SLOTS(234, 32);
  RESERVED_SLOTS(266, 32);
  RESERVED_SLOTS(298, 6);
  STDMETHOD(CreateEntry)(IYKMenuEntry** entry) PURE;
  STDMETHOD(AppendEntry)(IYKMenuEntry* entry) PURE;
  STDMETHOD(GetEntryCount)(UINT* count) PURE;
  STDMETHOD(GetEntry)(UINT index, IYKMenuEntry** entry) PURE;
  STDMETHOD(SetMenuStyle)(IYKMenuStyle* style) PURE;
  STDMETHOD(Popup)(POINT screenPoint, IYKFrame* owner) PURE;  // Returns while the menu is open.
};
DECLARE_IID(IYKMenu, "99191728-BEDC-4D94-ADB2-B530E6CA691B");
