#include "frame/hostsdk/ui/elements.h"

CComPtr<IYKTexture> LoadTexture(LPCWSTR path) {
  auto texture = NewElement<IYKTexture>();
  if (texture) texture->Load(path);
  return texture;
}

HRESULT CreateYKElementByXtml(LPCWSTR layout, IYKElement* element, IYKElement* parent,
                              DWORD flags) {
  if (!element) return E_FAIL;
  return Util::YK::RawCreateYKElementByXtml(MakeXtmlPath(layout), &element, parent, GetPluginHost(),
                                            flags);
}

CComPtr<IYKStandardWin> CreateWindowByXtml(LPCWSTR layout, IYKElement* parent) {
  CComPtr<IYKElement> element;
  Util::YK::RawCreateYKElementByXtml(MakeXtmlPath(layout), element.Put(), parent, GetPluginHost(),
                                     0);
  return Query<IYKStandardWin>(element);
}

CComPtr<IYKFrame> GetFrameContainerOf(IYKElement* element) {
  CComPtr<IYKElement> owner;
  if (element) element->GetOwner(owner.Put());
  return Query<IYKFrame>(owner);
}

bool IsVisible(IYKFrame* frame) {
  BOOL visible = FALSE;
  return frame && SUCCEEDED(frame->IsVisible(&visible)) && visible;
}
