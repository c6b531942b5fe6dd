// The body of the pop tips that the server pushes.
#include "devhost/ui/desktop.h"
#include "host/plugin_classes.h"
#include "host/server_tip.h"
#include "tests/support/host_test.h"

namespace {

// Calls the plug-in's tip extension directly with bags shaped like pushed tips, and checks which
// windows it fills and which messages it claims. Among the tips here, sub types 0 and 1 are its
// own and 2 is not. Each case states just what differs from a plain text tip, and the window it is
// given holds a single named box for the text.
class PopTipTest : public PluginTest {
 protected:
  static CComPtr<IZQGBKPopTipEvtExt> Sink() {
    return The<Plugin>().Extension<IZQGBKPopTipEvtExt>(CLSID_CStashbayExt4GBKTip);
  }
  static Bag Tip(int subType, int command = 0x18, LPCWSTR url = L"") {
    return Bag::Create()
        .Set("chMainAppType", 4)
        .Set("chSubAppType", subType)
        .Set("CSCmd", command)
        .Set("CSBUF_0x18_TipUrl", url)
        .Set("CSBUF_0x18_TipContent", L"More room for your files");
  }
  static CComPtr<IYKElement> NewTipWindow(const CZQStringW& body) {
    const auto window = The<Desktop>().NewElement(L"window");
    The<Desktop>().Build(*ParseXml(L"<window><box name=\"" + body + L"\"/></window>"), window,
                         nullptr);
    return window;
  }
};

TEST_F(PopTipTest, OnlyAnOwnTipWithoutAPageGetsItsText) {
  // S_OK says that the tip is the plug-in's own, not that text was put in: a page address or
  // another command leaves the box empty. The address NONE counts as no page. S_FALSE leaves the
  // tip to the host, an empty bag included.
  const struct {
    Bag tip;
    HRESULT result;
    bool filled;
  } kCases[] = {
      {Tip(0), S_OK, true},
      {Tip(1, 0x18, L"NONE"), S_OK, true},
      {Tip(1, 0x18, L"https://tips.example"), S_OK, false},
      {Tip(1, 0x19), S_OK, false},
      {Tip(2), S_FALSE, false},
      {Bag(), S_FALSE, false},
  };
  for (const auto& [tip, result, filled] : kCases) {
    const auto window = NewTipWindow(L"TipBody");
    EXPECT_HR(Sink()->OnGetSpecialUI(window, tip), result);
    const Element* label = Element::From(window)->Find(L"TipBody")->Find(L"NewsTipContent");
    EXPECT_EQ(label ? label->Text() : CZQStringW(), filled ? L"More room for your files" : L"");
  }
  // For an own tip, a window without the TipBody box is a failure and not S_FALSE, and so is no
  // window at all.
  EXPECT_HR(Sink()->OnGetSpecialUI(NewTipWindow(L"Other"), Tip(0)), E_FAIL);
  EXPECT_HR(Sink()->OnGetSpecialUI(nullptr, Tip(0)), E_FAIL);
}

TEST_F(PopTipTest, MessagesAreLeftToTheHostUnlessFlaggedForAnOwnTip) {
  BOOL passOn = FALSE;
  EXPECT_HR(Sink()->OnMessageEvent(Tip(0), 2, 0, &passOn), S_OK);
  EXPECT_FALSE(passOn);
  // The same own tip, with 1 in place of 2, goes to the host, and passOn turns from FALSE to TRUE.
  EXPECT_HR(Sink()->OnMessageEvent(Tip(0), 1, 0, &passOn), S_FALSE);
  EXPECT_TRUE(passOn);
  // The out pointer may be null.
  EXPECT_HR(Sink()->OnMessageEvent(Tip(2), 2, 0, nullptr), S_FALSE);
}

}  // namespace
