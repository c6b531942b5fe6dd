// Making and finding the UI framework's elements. Each gives null where it fails.
#pragma once

#include "frame/hostsdk/host_access.h"
#include "host/ui_elements.h"

// An element of one kind that is not placed yet.
template <class Kind>
CComPtr<Kind> NewElement() {
  return QueryHostService<Kind>();
}

// An element of a kind that the framework makes itself, not the host: the inner element of a
// custom control or window, and the parts of a rich frame's progress.
template <class Kind>
CComPtr<Kind> NewFrameworkElement() {
  CComPtr<Kind> element;
  Util::YK::CreateObject(__uuidof(Kind), __uuidof(Kind), element.PutVoid());
  return element;
}

// Either of them, created under `parent`.
template <class Kind, CComPtr<Kind> (*New)() = NewElement<Kind>>
CComPtr<Kind> CreateElement(IYKElement* parent) {
  const auto element = New();
  return element && SUCCEEDED(element->Create(parent, nullptr)) ? element : nullptr;
}

CComPtr<IYKTexture> LoadTexture(LPCWSTR path);

// Builds one of the plug-in's layouts, "File.xml|Element", into an element that exists already.
HRESULT CreateYKElementByXtml(LPCWSTR layout, IYKElement* element, IYKElement* parent);
// A new top-level window.
CComPtr<IYKStandardWin> CreateWindowByXtml(LPCWSTR layout);

// A descendant by name, if it is of that kind.
template <class Kind>
CComPtr<Kind> FindChildAs(IYKElement* parent, LPCWSTR name) {
  CComPtr<IYKElement> child;
  if (parent && name) parent->FindChild(name, child.Put());
  return Query<Kind>(child);
}

// The element's owner, as a frame.
CComPtr<IYKFrame> GetFrameContainerOf(IYKElement* element);

// False for null.
bool IsVisible(IYKFrame* frame);
