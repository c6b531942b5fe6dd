// The framework's interfaces over an Element. A new kind derives from one of these, with its own
// interface as `I`, and is offered with Desktop::OfferKind.
#pragma once

#include <algorithm>

#include "devhost/ui/desktop.h"
#include "host/ui_elements.h"

// Positions that the plug-in never names: the element only records them.
#define RECORD_UNNAMED_SLOTS(Interface) \
  Interface##_UNNAMED_SLOTS(RECORDED_RUN, _) static_assert(true)
#define RECORDED_RUN(_, first, count) SLOT_RUN(RECORDED_SLOT, _, first, count)
#define RECORDED_SLOT(_, n)                                   \
  STDMETHODIMP Reserved(ReservedSlot<n>* argument) override { \
    return this->RecordUnnamed(n, argument);                  \
  }

namespace devhost {

template <class I>
class ElementImpl : public Element,
                    public IDispatchImpl<I>,
                    public IDispatchImpl<IYKEventSupporter> {
 public:
  using Interface = I;
  COM_MAP(I, IYKElement, IYKEventSupporter);

  explicit ElementImpl(const CZQStringW& kind) : Element(kind) { Register(static_cast<I*>(this)); }

  STDMETHODIMP Create(IYKElement* parent, IZQData*) override { return Attach(From(parent)); }
  STDMETHODIMP Close() override { return CComPtr(Owner())->Destroy(); }
  STDMETHODIMP Destroy() override {
    const auto hold = KeepAlive();
    TearDown();
    return S_OK;
  }
  STDMETHODIMP IsValid(BOOL* valid) override { return Give(valid, !Destroyed()); }
  STDMETHODIMP SetOwner(IYKElement* owner) override {
    SetOwnerTo(owner);
    return S_OK;
  }
  STDMETHODIMP GetOwner(IYKElement** owner) override { return CComPtr(Owner()).CopyTo(owner); }
  STDMETHODIMP SetExtraData(IZQData* data) override { return Give(&m_extraData, data); }
  STDMETHODIMP GetExtraData(IZQData** data) override { return m_extraData.HandOut(data); }
  STDMETHODIMP SetUserData(IZQData* data) override { return Give(&m_userData, data); }
  STDMETHODIMP GetUserData(IZQData** data) override { return m_userData.HandOut(data); }
  STDMETHODIMP BeginUpdate() override { return S_OK; }
  STDMETHODIMP EndUpdate() override { return S_OK; }
  STDMETHODIMP FindChild(LPCWSTR name, IYKElement** child) override {
    Element* found = Find(name);
    return found ? CComPtr(found->Owner()).CopyTo(child) : E_FAIL;
  }
  STDMETHODIMP GetName(BSTR* name) override { return Give(name, m_name); }
  STDMETHODIMP SetName(LPCWSTR name) override { return Give(&m_name, name); }
  STDMETHODIMP SetStyle(LPCWSTR style) override { return SetProperty("style", style); }

  STDMETHODIMP AddDestroyListener(IYKElementDestroyListener* listener) override {
    return AddOnce(m_destroyListeners, listener);
  }
  STDMETHODIMP RemoveDestroyListener(IYKElementDestroyListener* listener) override {
    return std::erase(m_destroyListeners, listener) ? S_OK : S_FALSE;
  }
  STDMETHODIMP AddEventListener(YKEventId id, IYKEventListener* listener) override {
    return AddOnce(m_eventListeners, std::pair(id, CComPtr(listener)));
  }
  STDMETHODIMP RemoveEventListener(IYKEventListener* listener) override {
    std::erase_if(m_eventListeners, [&](const auto& entry) { return entry.second == listener; });
    return S_OK;
  }
  STDMETHODIMP RaiseEvent(YKEventId id, IZQData* data) override {
    Raise(id, data);
    return S_OK;
  }
  RECORD_UNNAMED_SLOTS(IYKElement);
  RECORD_UNNAMED_SLOTS(IYKEventSupporter);

 protected:
  IYKElement* Self() override { return static_cast<I*>(this); }

  template <class List, class Entry>
  HRESULT AddOnce(List& list, const Entry& entry) {
    if (Destroyed()) return E_FAIL;
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.emplace_back(entry);
    return S_OK;
  }
};

#define FRAME_INTERFACES(I)                                                                       \
  I, IYKControl, IYKFrame, IYKElement, IYKEventSupporter, IYKMessageSupporter, IYKMessageHandler, \
      IYKCalcSizeSupporter, IZQDump

template <class I>
class FrameImpl : public ElementImpl<I>,
                  public IDispatchImpl<IYKMessageSupporter>,
                  public IDispatchImpl<IYKMessageHandler>,
                  public IDispatchImpl<IYKCalcSizeSupporter>,
                  public IZQDump {
 public:
  COM_MAP(FRAME_INTERFACES(I));

  using ElementImpl<I>::ElementImpl;

  STDMETHODIMP CloseWin(int*) override { return this->Hide(true); }
  STDMETHODIMP Show(int command) override { return this->Hide(command == SW_HIDE); }
  STDMETHODIMP Refresh(DWORD) override { return S_OK; }
  STDMETHODIMP GetFrame(IYKFrame** topmost) override {
    return Query<IYKFrame>(this->Root().Owner()).CopyTo(topmost);
  }
  STDMETHODIMP AddChild(IYKElement* child, IZQData* data) override {
    return child ? child->Create(this->Owner(), data) : E_POINTER;
  }
  STDMETHODIMP GetParent(IYKElement** parent) override {
    return this->Parent() ? CComPtr(this->Parent()->Owner()).CopyTo(parent) : E_FAIL;
  }
  STDMETHODIMP SetFocus() override { return Set("focused", TRUE); }
  STDMETHODIMP SetEnabled(BOOL enabled) override { return Give(&this->m_enabled, enabled); }
  STDMETHODIMP IsHidden(BOOL* hidden) override { return Give(hidden, this->m_hidden); }
  STDMETHODIMP SetHidden(BOOL hidden) override { return this->Hide(hidden); }
  STDMETHODIMP IsVisible(BOOL* visible) override { return Give(visible, this->Visible()); }

  STDMETHODIMP GetRect(RECT* rect) override { return Give(rect, this->m_rect); }
  STDMETHODIMP SetRect(RECT rect) override { return this->Place(rect); }
  STDMETHODIMP GetScreenRect(RECT* rect) override { return Give(rect, this->ScreenRect()); }
  STDMETHODIMP GetSize(SIZE* size) override { return Give(size, Size()); }
  STDMETHODIMP GetDesiredSize(SIZE* size) override { return Give(size, DesiredSize()); }
  STDMETHODIMP CalcSize(LONG, LONG, SIZE* size) override { return Give(size, DesiredSize()); }
  STDMETHODIMP SetSize(int width, int height) override {
    const RECT& rect = this->m_rect;
    if (const Element* parent = this->Parent(); parent && width == -1) {
      width = parent->Rect().right - parent->Rect().left;
    }
    return this->Place({rect.left, rect.top, rect.left + width, rect.top + height});
  }
  STDMETHODIMP SetPosition(int x, int y) override {
    return this->Place({x, y, x + Size().cx, y + Size().cy});
  }
  STDMETHODIMP GetHWND(HWND* window) override {
    return Give(window, The<Desktop>().HandleOf(this->Root()));
  }

  STDMETHODIMP SetMouseEnabled(BOOL on) override { return Set("mouse", on); }
  STDMETHODIMP SetAutoWidth(BOOL on) override { return Set("autoWidth", on); }
  STDMETHODIMP SetAutoHeight(BOOL on) override { return Set("autoHeight", on); }
  STDMETHODIMP SetBackground(IYKTexture* image) override { return SetImage("background", image); }
  STDMETHODIMP SetTipText(LPCWSTR text) override { return Set("tip", text); }
  STDMETHODIMP SetMargins(RECT m) override {
    return Set("margins", CZQStringW::Format(L"%d,%d,%d,%d", m.left, m.top, m.right, m.bottom));
  }
  STDMETHODIMP SetAnchor(LPCWSTR anchor) override { return Set("anchor", anchor); }
  STDMETHODIMP SetFillParent(BOOL on) override { return Set("fill", on); }
  STDMETHODIMP SetDraggable(BOOL on) override { return Set("draggable", on); }
  STDMETHODIMP SetZOrder(int order) override { return Set("zOrder", order); }
  STDMETHODIMP SetCursor(LPCWSTR cursor) override { return Set("cursor", cursor); }
  STDMETHODIMP SetMouseTransparent(BOOL on) override { return Set("mouseTransparent", on); }
  STDMETHODIMP SetArrangeChildren(BOOL on) override { return Set("arrange", on); }
  STDMETHODIMP SetBackgroundColor(DWORD argb) override { return Set("backgroundColor", argb); }

  STDMETHODIMP AddMessageListener(IYKMessageListener* listener) override {
    return this->AddOnce(this->m_messageListeners, listener);
  }
  STDMETHODIMP RemoveMessageListener(IYKMessageListener* listener) override {
    return std::erase(this->m_messageListeners, listener) ? S_OK : S_FALSE;
  }
  STDMETHODIMP OnMessage(IYKElement*, YKMessage*, LPARAM, LPARAM, LPARAM) override { return S_OK; }
  STDMETHODIMP OnMessageAfter(IYKElement*, YKMessage*, LPARAM, LPARAM, LPARAM) override {
    return S_OK;
  }
  STDMETHODIMP GetHandlerFlags(DWORD* flags) override { return Give(flags, 0); }
  STDMETHODIMP Dump(BSTR* text) override { return Give(text, this->Outline()); }
  RECORD_UNNAMED_SLOTS(IYKFrame);

 protected:
  virtual SIZE DesiredSize() const { return Size(); }

  template <class T>
  HRESULT Set(const char* property, const T& value) {
    return this->SetProperty(property, value);
  }
  HRESULT SetImage(const char* property, IYKTexture* texture) {
    const Element* loaded = Element::From(texture);
    return Set(property, loaded ? loaded->Property("image") : CZQStringW());
  }

 private:
  SIZE Size() const {
    const RECT& rect = this->m_rect;
    return {rect.right - rect.left, rect.bottom - rect.top};
  }
};

// Hidden until it is shown. Its title is its text.
template <class I>
class WindowImpl : public FrameImpl<I> {
 public:
  COM_MAP(FRAME_INTERFACES(I), IYKStandardWin);

  explicit WindowImpl(const CZQStringW& kind) : FrameImpl<I>(kind) { this->m_hidden = true; }

  STDMETHODIMP Create(IYKElement* parent, IZQData* data) override {
    const HRESULT hr = FrameImpl<I>::Create(parent, data);
    if (SUCCEEDED(hr) && !parent) The<Desktop>().AddWindow(*this);
    return hr;
  }
  STDMETHODIMP CloseWin(int*) override {
    if (this->Destroyed()) return S_FALSE;
    const CComPtr<IYKElement> owner = this->Owner();
    YKMessage gone{YKMessageId::WindowGone};
    this->Send(gone);
    return this->Destroyed() ? S_OK : owner->Destroy();
  }
  STDMETHODIMP ShowModal(HWND, BOOL) override {
    const CComPtr<IYKElement> owner = this->Owner();
    this->Hide(false);
    The<Desktop>().RunModal(*this);
    return S_OK;
  }
  STDMETHODIMP SetTopmost(BOOL on) override { return this->Set("topmost", on); }
  STDMETHODIMP ApplyInitialPlacement() override { return S_OK; }
  STDMETHODIMP Activate() override { return this->Set("active", TRUE); }
  STDMETHODIMP SetTitle(LPCWSTR title) override { return this->ShowText(title); }
  STDMETHODIMP SetTitleIcon(LPCWSTR path) override { return this->Set("icon", path); }
  STDMETHODIMP SetTitleButtons(BOOL close, BOOL, BOOL) override {
    return this->Set("closeButton", close);
  }
  RECORD_UNNAMED_SLOTS(IYKWin);

 protected:
  void OnDestroy() override { The<Desktop>().RemoveWindow(*this); }
};

}  // namespace devhost
