// Places in the host's own windows, such as tips and menus, where a plug-in may add an element.
#pragma once

#include "host/ui.h"

// Extension points of IYKElementExt.
inline constexpr GUID kGroupTipPoint = ATL::Guid("8FE711E1-796A-46CB-B734-F31F962369BB");
inline constexpr GUID kMessageMenuPoint = ATL::Guid("EAE88FB7-8B8E-4A6B-AB7E-1A9237944A6F");
inline constexpr GUID kHistoryMenuPoint = ATL::Guid("8CF772FA-2E34-4726-9E5C-8BD53B0E700B");

enum class ElementExtEvent : int { Chosen = 0, Closing = 1 };

// `context` says which chat or item the place belongs to.
struct IYKElementExt : IDispatch {
  STDMETHOD(GetControl)(REFGUID point, IZQData* context, IYKElement* parent, IYKElement** out) PURE;
  // Without properties no element is added.
  STDMETHOD(GetProperties)(REFGUID point, IZQData* context, IZQData** properties) PURE;
  STDMETHOD(OnEvent)(REFGUID point, ElementExtEvent event, IZQData* result, IZQData* context) PURE;
};
DECLARE_IID(IYKElementExt, "6E8A59F8-8025-43DE-95E2-77226FB45028");
