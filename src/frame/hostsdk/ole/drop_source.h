// The usual rules of a drag with the left button.
#pragma once

#include <oleidl.h>

#include "atl/com_object.h"
#include "atl/dispatch.h"

class CIEDropSource : public CComObjectRoot, public IDropSource, public IProvideClassInfoImpl {
 public:
  COM_MAP(IDropSource, IProvideClassInfo);

  STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    if (escapePressed) return DRAGDROP_S_CANCEL;
    return keyState & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
  }
  STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};
