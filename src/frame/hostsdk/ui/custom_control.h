// The bases of the plug-in's controls. A control wraps one element of the framework and passes
// every call on to it, at each position of the framework's interfaces, named or not; a class
// overrides only where it adds behaviour.
//
// The element is made with the control and held until the control is gone. A thunk for an unnamed
// position can't return on its own in the 32-bit build, where it would have to take arguments it
// doesn't know off the stack, so a control without an element is never handed out. A control has
// every interface of its kind whatever its element has: a side interface that the element lacks
// answers E_FAIL at every position.
#pragma once

#include <new>

#include "atl/com_object.h"
#include "atl/dispatch.h"
#include "frame/hostsdk/relay.h"
#include "frame/hostsdk/ui/elements.h"
#include "frame/hostsdk/ui/slot_forwarding.h"

#define FORWARD(Interface, Name, arity) RELAY_METHOD(Interface, Name, arity, Forward)

// The interface that a named position is forwarded through. A window's own positions have no id
// but the standard window's.
template <class Interface>
struct ForwardedThrough {
  using Type = Interface;
};
template <>
struct ForwardedThrough<IYKWin> {
  using Type = IYKStandardWin;
};

// `I` is the control's own interface. It comes first among the bases, so that the `this` of a
// thunk, which is this class, is also an interface pointer.
template <class I>
class TYKCustomElement : public IDispatchImpl<I>, public CComObjectRoot, public IForwardingElement {
 public:
  FORWARD(IYKElement, Create, 2);
  FORWARD(IYKElement, Close, 0);
  FORWARD(IYKElement, Destroy, 0);
  FORWARD(IYKElement, IsValid, 1);
  FORWARD(IYKElement, SetOwner, 1);
  FORWARD(IYKElement, GetOwner, 1);
  FORWARD(IYKElement, SetExtraData, 1);
  FORWARD(IYKElement, GetExtraData, 1);
  FORWARD(IYKElement, BeginUpdate, 0);
  FORWARD(IYKElement, EndUpdate, 0);
  FORWARD(IYKElement, FindChild, 2);
  FORWARD(IYKElement, AddDestroyListener, 1);
  FORWARD(IYKElement, RemoveDestroyListener, 1);
  FORWARD(IYKElement, GetName, 1);
  FORWARD(IYKElement, SetName, 1);
  FORWARD(IYKElement, SetStyle, 1);
  FORWARD(IYKElement, SetUserData, 1);
  FORWARD(IYKElement, GetUserData, 1);
  FORWARD_UNNAMED_SLOTS(IYKElement);

  STDMETHODIMP_(IYKElement*) ForwardingTarget() override { return m_inner; }

 protected:
  // From here on the framework knows the element by this control. Without an element there is
  // no control: the framework could not make even a plain element.
  explicit TYKCustomElement(CComPtr<IYKElement> inner) : m_inner(std::move(inner)) {
    if (!m_inner) throw std::bad_alloc();
    m_inner->SetOwner(static_cast<I*>(this));
  }

  IYKElement* Inner() const { return m_inner; }

  void FinalRelease() override { m_inner->SetOwner(nullptr); }

  template <auto Method, class... Args>
  HRESULT Forward(Args... args) {
    using Declaring = typename MethodTraits<decltype(Method)>::Class;
    const auto inner = Query<typename ForwardedThrough<Declaring>::Type>(m_inner);
    return inner ? (inner.Get()->*Method)(args...) : E_FAIL;
  }

 private:
  const CComPtr<IYKElement> m_inner;
};

template <class I>
class TYKCustomFrame : public TYKCustomElement<I>,
                       public IZQDump,
                       public IDispatchImpl<IYKMessageSupporter>,
                       public IDispatchImpl<IYKMessageHandler>,
                       public IDispatchImpl<IYKCalcSizeSupporter>,
                       public IDispatchImpl<IYKEventSupporter>,
                       public IProvideClassInfoImpl {
 public:
  FORWARD(IYKFrame, CloseWin, 1);
  FORWARD(IYKFrame, Show, 1);
  FORWARD(IYKFrame, Refresh, 1);
  FORWARD(IYKFrame, GetFrame, 1);
  FORWARD(IYKFrame, AddChild, 2);
  FORWARD(IYKFrame, GetParent, 1);
  FORWARD(IYKFrame, SetFocus, 0);
  FORWARD(IYKFrame, SetEnabled, 1);
  FORWARD(IYKFrame, IsHidden, 1);
  FORWARD(IYKFrame, SetHidden, 1);
  FORWARD(IYKFrame, IsVisible, 1);
  FORWARD(IYKFrame, SetMouseEnabled, 1);
  FORWARD(IYKFrame, SetAutoWidth, 1);
  FORWARD(IYKFrame, SetAutoHeight, 1);
  FORWARD(IYKFrame, SetBackground, 1);
  FORWARD(IYKFrame, SetTipText, 1);
  FORWARD(IYKFrame, GetRect, 1);
  FORWARD(IYKFrame, SetRect, 1);
  FORWARD(IYKFrame, GetSize, 1);
  FORWARD(IYKFrame, SetSize, 2);
  FORWARD(IYKFrame, GetDesiredSize, 1);
  FORWARD(IYKFrame, SetPosition, 2);
  FORWARD(IYKFrame, SetMargins, 1);
  FORWARD(IYKFrame, SetAnchor, 1);
  FORWARD(IYKFrame, SetFillParent, 1);
  FORWARD(IYKFrame, SetDraggable, 1);
  FORWARD(IYKFrame, GetScreenRect, 1);
  FORWARD(IYKFrame, GetHWND, 1);
  FORWARD(IYKFrame, SetZOrder, 1);
  FORWARD(IYKFrame, SetCursor, 1);
  FORWARD(IYKFrame, SetMouseTransparent, 1);
  FORWARD(IYKFrame, SetArrangeChildren, 1);
  FORWARD(IYKFrame, SetBackgroundColor, 1);
  FORWARD_UNNAMED_SLOTS(IYKFrame);

  FORWARD(IYKMessageSupporter, AddMessageListener, 1);
  FORWARD(IYKMessageSupporter, RemoveMessageListener, 1);
  FORWARD(IYKEventSupporter, AddEventListener, 2);
  FORWARD(IYKEventSupporter, RaiseEvent, 2);
  FORWARD(IYKEventSupporter, RemoveEventListener, 1);
  FORWARD_UNNAMED_SLOTS(IYKEventSupporter);

  RELAY_METHOD(IYKMessageHandler, OnMessage, 5, ForwardScaled);
  RELAY_METHOD(IYKMessageHandler, OnMessageAfter, 5, ForwardScaled);
  FORWARD(IYKMessageHandler, GetHandlerFlags, 1);

  STDMETHODIMP Dump(BSTR* text) override {
    const auto dump = Query<IZQDump>(this->Inner());
    return dump ? dump->Dump(text) : S_FALSE;
  }

  // Lets OnCalcSize work in the framework's units, whichever the caller uses.
  STDMETHODIMP CalcSize(LONG widthLimit, LONG heightLimit, SIZE* size) override {
    namespace DPI = Util::YK::DPI;
    const bool inPixels = DPI::IsScaleIgnore();
    const auto unscaled = [inPixels](LONG limit) {
      return inPixels && limit != kNoSizeLimit ? DPI::UnscaleLONG(limit) : limit;
    };
    const HRESULT hr = [&] {
      const CDPIScaleIgnoreResetHelper inUnits;
      return OnCalcSize(unscaled(widthLimit), unscaled(heightLimit), size);
    }();
    if (size) {
      DPI::ScaleSIZE(*size);
      if (!inPixels) DPI::UnscaleSIZE(*size);
    }
    return hr;
  }

 protected:
  using TYKCustomElement<I>::TYKCustomElement;

  virtual HRESULT OnCalcSize(LONG widthLimit, LONG heightLimit, SIZE* size) {
    return this->template Forward<&IYKCalcSizeSupporter::CalcSize>(widthLimit, heightLimit, size);
  }

 private:
  template <auto Method>
  HRESULT ForwardScaled(IYKElement* element, YKMessage* message, LPARAM a, LPARAM b, LPARAM c) {
    const auto handler = Query<IYKMessageHandler>(this->Inner());
    if (!handler) return E_FAIL;
    Util::YK::DPI::HandleMessageScale(message);
    return (handler.Get()->*Method)(element, message, a, b, c);
  }
};

// A class with further interfaces lists them after these in a COM_MAP of its own.
#define CUSTOM_CONTROL_INTERFACES(I)                                                         \
  I, IYKControl, IYKFrame, IYKElement, ATL::Via<IDispatch, I>, IZQDump, IYKMessageSupporter, \
      IYKMessageHandler, IYKCalcSizeSupporter, IYKEventSupporter, IProvideClassInfo,         \
      IForwardingElement

// Its inner element is a base element, not placed yet.
template <class I>
class TYKCustomControl : public TYKCustomFrame<I> {
 public:
  COM_MAP(CUSTOM_CONTROL_INTERFACES(I));

 protected:
  TYKCustomControl() : TYKCustomFrame<I>(NewFrameworkElement<IYKControl>()) {}
};
