// Labels, images, menus and the other plain kinds of element.
#include "devhost/ui/element_impl.h"
#include "devhost/ui/web_control.h"

namespace devhost {
namespace {

struct Texture : ElementImpl<IYKTexture> {
  using ElementImpl::ElementImpl;

  STDMETHODIMP Load(LPCWSTR path) override { return SetProperty("image", path); }
};

struct Link : ElementImpl<IYKLink> {
  using ElementImpl::ElementImpl;

  STDMETHODIMP SetText(LPCWSTR text) override { return ShowText(text); }
};

struct Label : FrameImpl<IYKLabel> {
  using FrameImpl::FrameImpl;

  STDMETHODIMP GetText(BSTR* text) override { return Give(text, m_text); }
  STDMETHODIMP SetText(LPCWSTR text) override { return ShowText(text); }
  STDMETHODIMP SetTextColor(DWORD argb) override { return Set("color", argb); }
  STDMETHODIMP SetFormat(UINT flags) override { return Set("format", flags); }
  STDMETHODIMP SetFont(IYKFont* font) override {
    return font ? Set("font", From(font)->Property("style")) : E_POINTER;
  }
  STDMETHODIMP SetMaxLines(int lines) override { return Set("maxLines", lines); }
  STDMETHODIMP SetMaxWidth(int width) override { return Set("maxWidth", width); }
  STDMETHODIMP SetSingleLine(BOOL on) override { return Set("singleLine", on); }
  STDMETHODIMP SetEllipsis(BOOL on) override { return Set("ellipsis", on); }
  STDMETHODIMP SetKeepEnding(BOOL on) override { return Set("keepEnding", on); }
  STDMETHODIMP SetKeptSuffix(LPCWSTR suffix) override { return Set("keptSuffix", suffix); }

  // Every font is this one fixed-width font.
  SIZE DesiredSize() const override {
    constexpr SIZE kCharacter = {7, 16};
    return {m_text.GetLength() * kCharacter.cx, kCharacter.cy};
  }
};

struct LinkButton : FrameImpl<IYKLinkButton> {
  using FrameImpl::FrameImpl;

  STDMETHODIMP AttachLink(IYKLink* link) override { return AddChild(link, nullptr); }

  void OnClick() override {
    Raise(YKEventId::LinkButtonClick);
    FrameImpl::OnClick();
  }
};

struct Progress : FrameImpl<IYKProgress> {
  using FrameImpl::FrameImpl;

  STDMETHODIMP SetRange(int low, int high) override {
    return Set("range", CZQStringW::Format(L"%d,%d", low, high));
  }
  STDMETHODIMP SetValue(int value) override { return Set("value", value); }
  STDMETHODIMP SetForeground(IYKTexture* image) override { return SetImage("foreground", image); }
  STDMETHODIMP SetMode(ProgressMode mode) override { return Set("mode", static_cast<int>(mode)); }
};

struct Image : FrameImpl<IYKImage> {
  using FrameImpl::FrameImpl;

  STDMETHODIMP SetImagePath(LPCWSTR path) override { return Set("image", path); }
  STDMETHODIMP SetTexture(IYKTexture* texture) override { return SetImage("image", texture); }
  STDMETHODIMP SetDrawMode(ImageDrawMode mode) override {
    return Set("mode", static_cast<int>(mode));
  }
  STDMETHODIMP Update() override { return S_OK; }
};

struct Animation : FrameImpl<IYKAnimation> {
  using FrameImpl::FrameImpl;

  STDMETHODIMP SetImagePath(LPCWSTR path) override { return Set("image", path); }
};

// A submenu is its entry's child, so its entries count as visible while the menu is open.
struct MenuEntry : FrameImpl<IYKMenuEntry> {
  using FrameImpl::FrameImpl;

  STDMETHODIMP GetText(BSTR* text) override { return Give(text, m_text); }
  STDMETHODIMP SetText(LPCWSTR text) override { return ShowText(FromBstr(text)); }
  STDMETHODIMP SetIcon(LPCWSTR path) override { return Set("icon", path); }
  STDMETHODIMP SetSeparator(BOOL on) override { return Set("separator", on); }
  STDMETHODIMP SetSubMenu(IYKMenu* menu) override {
    return menu && SUCCEEDED(AddChild(menu, nullptr)) ? menu->SetHidden(FALSE) : E_FAIL;
  }

  void OnClick() override {
    const auto menu = Query<IYKFrame>(Root().Owner());
    menu->CloseWin(nullptr);
    Raise(YKEventId::MenuEntryClick, m_userData);
    Raise(YKEventId::Click, m_userData);
  }
};

struct Menu : FrameImpl<IYKMenu> {
  explicit Menu(const CZQStringW& kind) : FrameImpl(kind) { m_hidden = true; }

  STDMETHODIMP CreateEntry(IYKMenuEntry** entry) override {
    return Make<MenuEntry>(L"entry").CopyTo(entry);
  }
  STDMETHODIMP AppendEntry(IYKMenuEntry* entry) override { return AddChild(entry, nullptr); }
  STDMETHODIMP GetEntryCount(UINT* count) override { return Give(count, Children().size()); }
  STDMETHODIMP GetEntry(UINT index, IYKMenuEntry** entry) override {
    const auto entries = Children();
    if (index >= entries.size()) return E_INVALIDARG;
    return Query<IYKMenuEntry>(entries[index]->Owner()).CopyTo(entry);
  }
  STDMETHODIMP SetMenuStyle(IYKMenuStyle* style) override {
    return style ? SetStyle(From(style)->Property("style")) : E_POINTER;
  }
  STDMETHODIMP Popup(POINT point, IYKFrame*) override {
    if (Destroyed()) return E_FAIL;
    SetPosition(point.x, point.y);
    The<Desktop>().AddWindow(*this);
    return Hide(false);
  }
  STDMETHODIMP CloseWin(int*) override {
    Hide(true);
    The<Desktop>().RemoveWindow(*this);
    return S_OK;
  }

  void OnDestroy() override { The<Desktop>().RemoveWindow(*this); }
};

}  // namespace

void OfferStandardKinds(Desktop& desktop) {
  desktop.OfferKind<FrameImpl<IYKControl>>(L"frame");
  The<Core>().OfferClass(IID_IYKFrame, [] { return The<Desktop>().NewElement(L"frame"); });
  desktop.OfferKind<FrameImpl<IYKBox>>(L"box");
  desktop.OfferKind<FrameImpl<IYKButton>>(L"button");
  desktop.OfferKind<WindowImpl<IYKStandardWin>>(L"window");
  desktop.OfferKind<ElementImpl<IYKFont>>(L"font");
  desktop.OfferKind<ElementImpl<IYKMenuStyle>>(L"menustyle");
  desktop.OfferKind<Texture>(L"texture");
  desktop.OfferKind<Link>(L"link");
  desktop.OfferKind<Label>(L"label");
  desktop.OfferKind<LinkButton>(L"linkbutton");
  desktop.OfferKind<Progress>(L"progress");
  desktop.OfferKind<Image>(L"image");
  desktop.OfferKind<Animation>(L"animation");
  desktop.OfferKind<Menu>(L"menu");
  desktop.OfferKind<WebControl>(L"web");
}

}  // namespace devhost
