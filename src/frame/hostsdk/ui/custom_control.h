// The bases of the plug-in's controls. A control wraps one element of the framework and passes
// every call on to it; a class overrides only where it adds behaviour. Without an inner element
// each call answers E_FAIL.
#pragma once

#include "atl/com_object.h"
#include "atl/dispatch.h"
#include "frame/hostsdk/relay.h"
#include "frame/hostsdk/ui/elements.h"

#define FORWARD(Interface, Name, arity) RELAY_METHOD(Interface, Name, arity, Forward)

// `I` is the control's own interface.
template <class I>
class TYKCustomElement : public CComObjectRoot, public IDispatchImpl<I> {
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

 protected:
  IYKElement* Inner() const { return m_inner; }

  // From here on the framework knows the element by this control.
  bool SetInner(IYKElement* inner) {
    if (m_inner) m_inner->SetOwner(nullptr);
    m_inner = inner;
    return m_inner && SUCCEEDED(m_inner->SetOwner(static_cast<I*>(this)));
  }

  void FinalRelease() override {
    if (m_inner) m_inner->SetOwner(nullptr);
  }

  template <auto Method, class... Args>
  HRESULT Forward(Args... args) {
    const auto inner = Query<typename MethodTraits<decltype(Method)>::Class>(m_inner);
    return inner ? (inner.Get()->*Method)(args...) : E_FAIL;
  }

 private:
  CComPtr<IYKElement> m_inner;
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

  FORWARD(IYKMessageSupporter, AddMessageListener, 1);
  FORWARD(IYKMessageSupporter, RemoveMessageListener, 1);
  FORWARD(IYKEventSupporter, AddEventListener, 2);
  FORWARD(IYKEventSupporter, RaiseEvent, 2);
  FORWARD(IYKEventSupporter, RemoveEventListener, 1);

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
      IYKMessageHandler, IYKCalcSizeSupporter, IYKEventSupporter, IProvideClassInfo

template <class I>
class TYKCustomControl : public TYKCustomFrame<I> {
 public:
  COM_MAP(CUSTOM_CONTROL_INTERFACES(I));

 protected:
  // Makes a base element the inner one, unless there is one. It is not placed yet.
  bool CreateYKBaseElement() {
    return this->Inner() || this->SetInner(NewFrameworkElement<IYKControl>());
  }
};
