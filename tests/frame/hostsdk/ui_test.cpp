// Custom controls and the listener helpers.
#include "devhost/services/chats.h"
#include "devhost/ui/desktop.h"
#include "frame/hostsdk/ui/custom_window.h"
#include "frame/hostsdk/ui/listeners.h"
#include "tests/support/hostsdk_test.h"
#include "tests/support/slots.h"

// Runs custom controls, custom windows and the two listener helpers against the simulated desktop.
// A sample control and a sample window, each with its own interface id, stand for what a user of
// the templates would write. The templates below walk an interface's unnamed positions at compile
// time, call each one and note the call, so that a test can compare its notes with those of the
// element behind the object. The fixture's handlers count clicks and collect key codes, which
// shows whether a registration is still live.
struct ISampleControl : IYKControl {};
DECLARE_IID(ISampleControl, "00000001-0000-4000-8000-000000000001");

struct ISampleWindow : IYKStandardWin {};
DECLARE_IID(ISampleWindow, "00000002-0000-4000-8000-000000000002");

namespace {

using UnnamedCalls = std::vector<Element::UnnamedCall>;

// Calls `object` at position n, with an argument that tells the call apart, and notes the call.
template <class Interface, int n>
void CallUnnamed(Interface* object, UnnamedCalls& calls) {
  // The pointer is a tag and nothing is stored behind it: position 7 passes 0x5107. Its type
  // differs for each n as well, so overload resolution on Reserved picks the very position under
  // test.
  const auto argument = reinterpret_cast<ReservedSlot<n>*>(uintptr_t{0x5100} + n);
  EXPECT_HR(object->Reserved(argument), S_OK) << "position " << n;
  calls.push_back({n, argument});
}

// Each position that Interface itself leaves unnamed, found from its declaration.
template <class Interface, int... n>
void CallEachUnnamed(Interface* object, UnnamedCalls& calls, std::integer_sequence<int, n...>) {
  // k must be a template argument, since it decides both the constexpr branch and the overload.
  // Where Interface declares no unnamed position k, the call is not even instantiated.
  const auto callIfUnnamed = [&]<int k>() {
    if constexpr (DeclaresUnnamedSlot<Interface, k>) CallUnnamed<Interface, k>(object, calls);
  };
  (callIfUnnamed.template operator()<n>(), ...);
}

// A window's positions are reached through the standard window's id, the only one they have.
template <class Interface, class Through = Interface, class Object>
void CallEachUnnamed(const Object& object, UnnamedCalls& calls) {
  const auto as = Query<Through>(object);
  ASSERT_TRUE(as);
  // Tries positions 0 to 319. The bound has to stay above the highest unnamed position of each
  // interface passed in, as one beyond it would go uncalled without a failure.
  CallEachUnnamed<Interface>(as.Get(), calls, std::make_integer_sequence<int, 320>());
}

struct SampleControl : TYKCustomControl<ISampleControl> {
  HRESULT OnCalcSize(LONG widthLimit, LONG heightLimit, SIZE* size) override {
    limits = {widthLimit, heightLimit};
    return Give(size, SIZE{10, 20});
  }

  SIZE limits = {};
};

// The using-declaration makes the base's method public here, so that tests can call it from
// outside.
struct SampleWindow : TYKCustomStandardWin<ISampleWindow> {
  using TYKCustomStandardWin::CreateOwnWindowByXtml;
};

class UiTest : public HostSdkTest {
 public:
  void OnClick() { ++m_clicks; }
  HRESULT OnKey(YKMessage* message) {
    // The cast holds because the handler is registered for YKMessageId::Key.
    m_keys.push_back(static_cast<YKKeyMessage*>(message)->virtualKey);
    return S_OK;
  }

 protected:
  static IYKElement* Chat() { return The<Chats>().Open().Owner(); }

  int m_clicks = 0;
  std::vector<UINT> m_keys;
};

TEST_F(UiTest, AControlHoldsItsElementFromTheStartAndStandsForItOnceCreated) {
  const auto control = Make<SampleControl>();
  EXPECT_HR(control->SetName(L"card"), S_OK);
  EXPECT_TRUE(Element::From(Query<IYKElement>(control)));
  EXPECT_FALSE(FindChildAs<ISampleControl>(Chat(), L"card"));

  ASSERT_EQ(control->Create(Chat(), nullptr), S_OK);
  EXPECT_EQ(FindChildAs<ISampleControl>(Chat(), L"card"), control);
  EXPECT_FALSE(FindChildAs<IYKButton>(Chat(), L"card"));

  The<Chats>().Close();
  // The test's pointer still keeps the object alive, so validity has to follow the element, which
  // went with the chat.
  EXPECT_FALSE(Util::YK::IsValidYKElement(control));
}

// Those that the control overrides itself are taken up by the tests of sizing and messages.
TEST_F(UiTest, EveryUnnamedPositionOfAControlOrWindowReachesItsElementWithItsArgument) {
  const auto control = Make<SampleControl>();
  UnnamedCalls calls;
  CallEachUnnamed<IYKElement>(control, calls);
  CallEachUnnamed<IYKFrame>(control, calls);
  CallEachUnnamed<IYKEventSupporter>(control, calls);
  // The fixed number guards the search itself: if it found no positions, both lists would be empty
  // and the comparison below would pass.
  EXPECT_EQ(calls.size(), 178);
  EXPECT_EQ(Element::From(Query<IYKElement>(control))->UnnamedCalls(), calls);

  const auto window = Make<SampleWindow>();
  calls.clear();
  CallEachUnnamed<IYKElement>(window, calls);
  CallEachUnnamed<IYKFrame>(window, calls);
  CallEachUnnamed<IYKWin, IYKStandardWin>(window, calls);
  CallEachUnnamed<IYKEventSupporter>(window, calls);
  EXPECT_EQ(Element::From(Query<IYKElement>(window))->UnnamedCalls(), calls);
}

TEST_F(UiTest, AControlSizesItselfInUnitsWhateverTheCallerUses) {
  const auto control = Make<SampleControl>();
  The<Desktop>().scalePercent = 200;
  SIZE size;
  control->CalcSize(kNoSizeLimit, 200, &size);
  EXPECT_THAT((std::array{control->limits.cy, size.cy}), ElementsAre(200, 20));

  // In force until the end of the test. At 200 percent the limit of 200 pixels reaches the control
  // as 100 units, and its height of 20 units comes back as 40 pixels. kNoSizeLimit is a marker and
  // passes through unscaled.
  const CDPIScaleIgnoreHelper inPixels;
  control->CalcSize(kNoSizeLimit, 200, &size);
  EXPECT_THAT((std::array{control->limits.cx, control->limits.cy, size.cy}),
              ElementsAre(kNoSizeLimit, 100, 40));
}

TEST_F(UiTest, AWindowIsBuiltFromALayoutAndHeldUntilItCloses) {
  EXPECT_HRESULT_FAILED(Make<SampleWindow>()->CreateOwnWindowByXtml(L"Host.xml|None", nullptr));
  // The pointer from Make dies with this statement, so the window found below lives without help
  // from the test.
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
  // The second button is registered twice on purpose. Both calls succeed, yet its one click below
  // counts once.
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
  // The first button is listened to but has no handler, so 'A' is not collected. Destroying it
  // also ends the listening on the second, which is why 'C' is lost after 'B' arrived.
  messages.AddHandler(second, YKMessageId::Key, this, &UiTest::OnKey);

  Element::From(first)->PressKey('A');
  Element::From(second)->PressKey('B');
  first->Destroy();
  Element::From(second)->PressKey('C');

  EXPECT_THAT(m_keys, ElementsAre('B'));
}

}  // namespace
