// The base of the plug-in's windows: a custom control around one of the framework's windows.
#pragma once

#include "frame/hostsdk/ui/custom_control.h"

#define CUSTOM_WINDOW_INTERFACES(I) \
  CUSTOM_CONTROL_INTERFACES(I), IYKStandardWin, IDropTarget, IYKFocusMgr, IYKTabCtrlMgr

// Its inner element is a standard window, not created yet.
template <class I>
class TYKCustomStandardWin : public TYKCustomFrame<I>,
                             public IDropTarget,
                             public IDispatchImpl<IYKFocusMgr>,
                             public IDispatchImpl<IYKTabCtrlMgr> {
 public:
  COM_MAP(CUSTOM_WINDOW_INTERFACES(I));

  FORWARD(IYKWin, SetTopmost, 1);
  FORWARD(IYKWin, ApplyInitialPlacement, 0);
  FORWARD(IYKWin, Activate, 0);
  FORWARD(IYKWin, ShowModal, 2);
  FORWARD(IYKWin, SetTitle, 1);
  FORWARD(IYKWin, SetTitleIcon, 1);
  FORWARD(IYKWin, SetTitleButtons, 3);
  FORWARD_UNNAMED_SLOTS(IYKWin);

  FORWARD(IDropTarget, DragEnter, 4);
  FORWARD(IDropTarget, DragOver, 3);
  FORWARD(IDropTarget, DragLeave, 0);
  FORWARD(IDropTarget, Drop, 4);
  FORWARD(IYKFocusMgr, GetFocusedElement, 1);
  FORWARD(IYKTabCtrlMgr, MoveFocus, 1);

  STDMETHODIMP GetHandlerFlags(DWORD* flags) override {
    if (!flags) return E_FAIL;
    *flags = 0;
    return S_OK;
  }

 protected:
  TYKCustomStandardWin() : TYKCustomFrame<I>(NewFrameworkElement<IYKStandardWin>()) {}

  // Creates the window from one of the plug-in's layouts, "File.xml|Element". The window is ours
  // before the layout creates it, so that the framework knows it by this object from the start.
  HRESULT CreateOwnWindowByXtml(LPCWSTR layout, IYKElement* parent) {
    return CreateYKElementByXtml(layout, this->Inner(), parent);
  }
};
