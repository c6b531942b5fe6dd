// The rich edit that shows messages. Each child is a message's frame, with the message as its user
// data.
#pragma once

#include "devhost/ui/element_impl.h"
#include "host/rich_edit.h"

namespace devhost {

class RichEdit : public FrameImpl<IWBMsgRichEdit> {
 public:
  COM_MAP(FRAME_INTERFACES(IWBMsgRichEdit), IWBChatRichEdit, IYKRichEdit);

  using FrameImpl::FrameImpl;

  // A new frame below the others.
  CComPtr<IYKControl> AddFrame(const Bag& message) {
    constexpr LONG kRowHeight = 140;
    const auto frame = Query<IYKControl>(The<Desktop>().NewElement(L"frame"));
    frame->Create(Owner(), nullptr);
    frame->SetRect({0, m_bottom, m_rect.right - m_rect.left, m_bottom + kRowHeight});
    frame->SetUserData(Bag::Create().Set("DataMsg", message));
    m_bottom += kRowHeight;
    return frame;
  }

  // The embedded objects, and the characters of the one that the user has right-clicked.
  CComPtr<IRichEditOle> objects;
  CHARRANGE item = {};

  STDMETHODIMP GetItemRange(LONG* start, LONG* end) override {
    Give(start, item.cpMin);
    return Give(end, item.cpMax);
  }
  STDMETHODIMP GetOleInterface(IRichEditOle** out) override {
    return objects ? objects.CopyTo(out) : E_FAIL;
  }
  STDMETHODIMP GetMsgDataByPoint(POINT point, IZQData** data, DWORD, BOOL) override {
    for (Element* frame : Children()) {
      if (PtInRect(&frame->Rect(), point)) return frame->Owner()->GetUserData(data);
    }
    return E_FAIL;
  }

 private:
  LONG m_bottom = 0;
};

}  // namespace devhost
