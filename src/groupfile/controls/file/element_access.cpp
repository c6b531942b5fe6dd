/*
 * Puts questions and orders to elements that may be null, by setting each answer to its neutral
 * value before the call.
 */
#include "groupfile/controls/file/element_access.h"

void SetShown(IYKFrame* element, bool shown) {
  if (element) element->SetHidden(!shown);
}

bool IsShown(IYKFrame* element) {
  // Starts TRUE so that a missing element counts as hidden.
  BOOL hidden = TRUE;
  if (element) element->IsHidden(&hidden);
  return !hidden;
}

RECT ScreenRectOf(IYKFrame* element) {
  RECT rect = {};
  if (element) element->GetScreenRect(&rect);
  return rect;
}

SIZE DesiredSizeOf(IYKFrame* element) {
  SIZE size = {};
  if (element) element->GetDesiredSize(&size);
  return size;
}

CComPtr<IYKFrame> TopFrameOf(IYKFrame* element) {
  CComPtr<IYKFrame> top;
  if (element) element->GetFrame(top.Put());
  return top;
}

CComPtr<IYKElement> ParentOf(IYKElement* element) {
  CComPtr<IYKElement> parent;
  // An element that is not a frame has no parent here, which ends a climb by FindAncestorWithIID.
  if (const auto frame = Query<IYKFrame>(element)) frame->GetParent(parent.Put());
  return parent;
}

POINT ToClientPoint(IYKFrame* frame, POINT onScreen) {
  // Without a frame the point comes back unchanged, still in screen coordinates.
  if (frame) Util::YK::ScreenPoint2ClientPoint(frame, onScreen);
  return onScreen;
}
