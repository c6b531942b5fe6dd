#include "frame/hostsdk/ui/elements.h"

namespace {

constexpr DWORD kNoLayoutFlags = 0;

}  // namespace

CComPtr<IYKTexture> LoadTexture(LPCWSTR path) {
  auto texture = NewElement<IYKTexture>();
  if (texture) texture->Load(path);
  return texture;
}

HRESULT CreateYKElementByXtml(LPCWSTR layout, IYKElement* element, IYKElement* parent) {
  if (!element) return E_FAIL;
  return Util::YK::RawCreateYKElementByXtml(MakeXtmlPath(layout), &element, parent, GetPluginHost(),
                                            kNoLayoutFlags);
}

CComPtr<IYKStandardWin> CreateWindowByXtml(LPCWSTR layout) {
  CComPtr<IYKElement> element;
  Util::YK::RawCreateYKElementByXtml(MakeXtmlPath(layout), element.Put(), nullptr, GetPluginHost(),
                                     kNoLayoutFlags);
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
