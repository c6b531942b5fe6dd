// The listener helpers let go of an element whatever it still answers.
#include "frame/hostsdk/ui/listeners.h"
#include "devhost/services/chats.h"
#include "devhost/ui/element.h"
#include "frame/hostsdk/ui/custom_control.h"
#include "tests/support/hostsdk_test.h"

struct IFadingControl : IYKControl {};
DECLARE_IID(IFadingControl, "00000003-0000-4000-8000-000000000003");

namespace {

// Stops answering for its supporters when told, as an element on its way out may.
struct FadingControl : TYKCustomControl<IFadingControl> {
  struct ComMap {
    template <class T>
    static IUnknown* Find(T* object, REFIID iid) {
      const bool supporter =
          iid == __uuidof(IYKEventSupporter) || iid == __uuidof(IYKMessageSupporter);
      return supporter && object->faded ? nullptr : TYKCustomControl::ComMap::Find(object, iid);
    }
  };

  bool faded = false;
};

class ListenerTest : public HostSdkTest {
 public:
  void OnClick() { ++m_clicks; }

 protected:
  int m_clicks = 0;
};

TEST_F(ListenerTest, AnElementThatNoLongerAnswersForItsSupportersIsLetGo) {
  const auto control = Make<FadingControl>();
  ASSERT_EQ(control->Create(The<Chats>().Open().Owner(), nullptr), S_OK);
  {
    CYKEventListenerHelper events;
    CYKMessageListenerHelper messages;
    ASSERT_TRUE(events.Listen(control, YKEventId::Click, this, &ListenerTest::OnClick));
    ASSERT_EQ(messages.Listen(control), S_OK);
    control->faded = true;
  }
  control->faded = false;
  Query<IYKEventSupporter>(control)->RaiseEvent(YKEventId::Click, nullptr);
  EXPECT_EQ(m_clicks, 0);
}

}  // namespace
