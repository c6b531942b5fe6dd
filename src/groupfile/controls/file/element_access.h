// Small questions and orders to elements that may be missing: null is hidden, empty and nowhere.
#pragma once

#include "frame/hostsdk/ui/elements.h"

void SetShown(IYKFrame* element, bool shown);
// By the element's own switch, whatever its ancestors' say.
bool IsShown(IYKFrame* element);

RECT ScreenRectOf(IYKFrame* element);
SIZE DesiredSizeOf(IYKFrame* element);
POINT ToClientPoint(IYKFrame* frame, POINT onScreen);

CComPtr<IYKFrame> TopFrameOf(IYKFrame* element);
CComPtr<IYKElement> ParentOf(IYKElement* element);

// The element itself counts.
template <class Interface>
CComPtr<Interface> FindAncestorWithIID(IYKElement* element) {
  for (CComPtr<IYKElement> above = element; above; above = ParentOf(above)) {
    if (auto found = Query<Interface>(above)) return found;
  }
  return nullptr;
}
