// Custom controls and the listener helpers.
#include "devhost/services/chats.h"
#include "devhost/ui/desktop.h"
#include "frame/hostsdk/ui/custom_window.h"
#include "frame/hostsdk/ui/listeners.h"
#include "tests/support/hostsdk_test.h"

struct ISampleControl : IYKControl {};
DECLARE_IID(ISampleControl, "00000001-0000-4000-8000-000000000001");

struct ISampleWindow : IYKStandardWin {};
DECLARE_IID(ISampleWindow, "00000002-0000-4000-8000-000000000002");

namespace {

struct SampleControl : TYKCustomControl<ISampleControl> {
  STDMETHODIMP Create(IYKElement* parent, IZQData* data) override {
    return CreateYKBaseElement() ? TYKCustomControl::Create(parent, data) : E_FAIL;
  }
  HRESULT OnCalcSize(LONG widthLimit, LONG heightLimit, SIZE* size) override {
    limits = {widthLimit, heightLimit};
    return Give(size, SIZE{10, 20});
  }

  SIZE limits = {};
};

struct SampleWindow : TYKCustomStandardWin<ISampleWindow> {
  using TYKCustomStandardWin::CreateOwnWindowByXtml;
};

class UiTest : public HostSdkTest {
 public:
  void OnClick() { ++m_clicks; }
  HRESULT OnKey(YKMessage* message) {
    m_keys.push_back(static_cast<YKKeyMessage*>(message)->virtualKey);
    return S_OK;
  }

 protected:
  static IYKElement* Chat() { return The<Chats>().Open().Owner(); }

  int m_clicks = 0;
  std::vector<UINT> m_keys;
};

TEST_F(UiTest, AControlFailsEveryCallUntilItHasAnElementAndThenStandsForIt) {
  const auto control = Make<SampleControl>();
  CZQBSTR dump;
  EXPECT_HR(control->SetName(L"card"), E_FAIL);
  EXPECT_HR(Query<IYKEventSupporter>(control)->RaiseEvent(YKEventId::Click, nullptr), E_FAIL);
  EXPECT_HR(Query<IZQDump>(control)->Dump(dump.Put()), S_FALSE);

  ASSERT_EQ(control->Create(Chat(), nullptr), S_OK);
  control->SetName(L"card");
  EXPECT_EQ(FindChildAs<ISampleControl>(Chat(), L"card"), control);
  EXPECT_FALSE(FindChildAs<IYKButton>(Chat(), L"card"));

  The<Chats>().Close();
  EXPECT_FALSE(Util::YK::IsValidYKElement(control));
}

TEST_F(UiTest, AControlSizesItselfInUnitsWhateverTheCallerUses) {
  const auto control = Make<SampleControl>();
  The<Desktop>().scalePercent = 200;
  SIZE size;
  control->CalcSize(kNoSizeLimit, 200, &size);
  EXPECT_THAT((std::array{control->limits.cy, size.cy}), ElementsAre(200, 20));

  const CDPIScaleIgnoreHelper inPixels;
  control->CalcSize(kNoSizeLimit, 200, &size);
  EXPECT_THAT((std::array{control->limits.cx, control->limits.cy, size.cy}),
              ElementsAre(kNoSizeLimit, 100, 40));
}

TEST_F(UiTest, AWindowIsBuiltFromALayoutAndHeldUntilItCloses) {
  EXPECT_HRESULT_FAILED(Make<SampleWindow>()->CreateOwnWindowByXtml(L"Host.xml|None", nullptr));
  ASSERT_EQ(Make<SampleWindow>()->CreateOwnWindowByXtml(L"Host.xml|ChatWindow", nullptr), S_OK);

  Element* window = The<Desktop>().FindWindowNamed(L"ChatWindow");
  ASSERT_TRUE(window && window->Find(L"ShowMsgRichEdit"));
  EXPECT_TRUE(Query<ISampleWindow>(window->Owner()));
  EXPECT_TRUE(Desktop::RequestClose(*window));
  EXPECT_EQ(ATL::ModuleLock::Count(), 0);
}

TEST_F(UiTest, TheEventHelperForgetsOnlyTheElementThatIsDestroyed) {
  const auto first = CreateElement<IYKButton>(Chat());
  const auto second = CreateElement<IYKButton>(Chat());
  CYKEventListenerHelper events;
  EXPECT_FALSE(events.Listen(nullptr, YKEventId::Click, this, &UiTest::OnClick));
  for (const auto& button : {first, second, second}) {
    EXPECT_TRUE(events.Listen(button, YKEventId::Click, this, &UiTest::OnClick));
  }

  first->Destroy();
  Element::From(first)->Raise(YKEventId::Click);
  Element::From(second)->Click();
  EXPECT_EQ(m_clicks, 1);

  events.RemoveAll();
  Element::From(second)->Click();
  EXPECT_EQ(m_clicks, 1);
}

TEST_F(UiTest, TheMessageHelperStopsAltogetherWhenOneElementIsDestroyed) {
  const auto first = CreateElement<IYKButton>(Chat());
  const auto second = CreateElement<IYKButton>(Chat());
  CYKMessageListenerHelper messages;
  EXPECT_HR(messages.Listen(NewElement<IYKFont>()), E_FAIL);
  messages.Listen(first);
  messages.Listen(second);
  messages.AddHandler(second, YKMessageId::Key, this, &UiTest::OnKey);

  Element::From(first)->PressKey('A');
  Element::From(second)->PressKey('B');
  first->Destroy();
  Element::From(second)->PressKey('C');

  EXPECT_THAT(m_keys, ElementsAre('B'));
}

}  // namespace
