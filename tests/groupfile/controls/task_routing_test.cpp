// Which control gets which event. The controls here are the test's own, and only take notes.
#include "devhost/libs/log.h"
#include "devhost/services/chats.h"
#include "groupfile/controls/shared/task_ctrl_base.h"
#include "host/group_share.h"
#include "host/plugin_classes.h"
#include "tests/support/host_test.h"

namespace {

using enum GroupShareEventType;

// Announces probe controls to the task control helper by path and group, raises group share
// events, and checks which probe took them. A new download is matched by its remote path, and the
// control found is given the task id. Later events are matched by group and task id alone, so
// StartDownload has to come before them. The last tests check what makes the helper forget a
// control: a cleared chat, the end of a task, or a cleared group.
constexpr DWORD kOtherGroup = kGroupUin + 1;

enum class Place { Chat, CombinedMessage, Untold };

struct Probe : TaskCtrlBase<IGroupFileTaskCtrl> {
  Probe(LPCWSTR path, Place where) : place(where) {
    m_strFileRemotePath = path;
    m_bIsInCombineMsg = place == Place::CombinedMessage;
  }

  STDMETHODIMP FireTaskCtrlEvent(IZQData*, GroupShareEventType type) override {
    events.push_back(type);
    return S_OK;
  }
  // Stores the id, so a taskId of 0 means that no download was ever matched to this probe.
  STDMETHODIMP UpdateTaskId(DWORD, DWORD id) override { return Give(&taskId, id); }
  STDMETHODIMP SetMsgData(IZQData*, IUnknown*) override { return S_OK; }
  STDMETHODIMP GetCtrlInfo(IZQData** info) override {
    // An Untold probe reports success but leaves the info unwritten, so the helper has to cope
    // without knowing where the control sits.
    return place == Place::Untold ? S_OK : TaskCtrlBase::GetCtrlInfo(info);
  }

  const Place place;
  DWORD taskId = 0;
  std::vector<GroupShareEventType> events;
};

class TaskRoutingTest : public PluginTest {
 protected:
  template <class Interface>
  static CComPtr<Interface> Helper() {
    // Fetched anew on each call, yet announcements made through one pointer are found through the
    // next, so they do not depend on a single pointer's life.
    return The<Plugin>().Extension<Interface>(CLSID_CTaskCtrlHelper);
  }

  // The result may be dropped, as some tests do: the helper keeps the control alive and still
  // routes to it.
  static CComPtr<Probe> Announce(LPCWSTR path, Place place = Place::Chat, DWORD group = kGroupUin) {
    const auto probe = Make<Probe>(path, place);
    Helper<IGroupFileTaskCtrlExt>()->GetNowDownloadTaskCtrlPtr(probe, path, group);
    return probe;
  }
  static HRESULT Fire(GroupShareEventType type, DWORD taskId, DWORD group = kGroupUin,
                      const Bag& event = Bag::Create()) {
    // Writes into the caller's bag. The default argument is a fresh bag for each call, so nothing
    // carries over between events.
    event.Set("eventType", type).Set("taskId", taskId);
    return Helper<IGroupShareExt>()->OnGroupShareEvent(group, event);
  }
  static HRESULT StartDownload(LPCWSTR path, DWORD taskId, DWORD group = kGroupUin) {
    return Fire(NewTask, taskId, group,
                Bag::Create().Set("taskType", TaskType::Download).Set("remotePath", path));
  }
  // Asks by sending a real StartProgress, which a routed probe also notes. Compare a probe's
  // events before calling this.
  static bool IsRouted(DWORD taskId, DWORD group = kGroupUin) {
    return Fire(StartProgress, taskId, group) == S_OK;
  }
};

// The announced path has its double slash after 102 or 104 reduced to one, but the downloaded path
// is taken as it is: /102//b is found by /102/b, while /102/d is not found by /102//d. The bus 105
// gets no such treatment, a later /102// in the announced path is changed too, and case matters.
TEST_F(TaskRoutingTest, ANewDownloadFindsTheControlThatAnnouncedItsPath) {
  const struct {
    LPCWSTR announced;
    LPCWSTR downloaded;
    bool found;
  } cases[] = {
      {L"/102/a", L"/102/a", true},   {L"/102//b", L"/102/b", true},
      {L"/104//c", L"/104/c", true},  {L"/102/d", L"/102//d", false},
      {L"/105//e", L"/105/e", false}, {L"/102//f/102//", L"/102/f/102//", false},
      {L"/102/g", L"/102/G", false},
  };
  DWORD taskId = 0;
  for (const auto& [announced, downloaded, found] : cases) {
    const auto probe = Announce(announced);
    EXPECT_HR(StartDownload(downloaded, ++taskId), found ? S_OK : E_FAIL) << taskId;
    EXPECT_EQ(probe->taskId, found ? taskId : 0);
  }
}

TEST_F(TaskRoutingTest, AnEventGoesToTheFirstControlOfItsGroupAndTask) {
  // Announced for the same path and group as the next probe, which takes its place, so this one
  // must hear nothing.
  const auto replaced = Announce(L"/102/a");
  const auto first = Announce(L"/102/a", Place::Untold);
  const auto second = Announce(L"/102/b");
  const auto elsewhere = Announce(L"/102/c", Place::Chat, kOtherGroup);
  // The same task id in three places: twice in this group and once in another. The group keeps the
  // last apart, and within the group the control announced first wins.
  StartDownload(L"/102/c", 1, kOtherGroup);
  StartDownload(L"/102/a", 1);
  StartDownload(L"/102/b", 1);

  // Every code is accepted, but only eight kinds reach the control. The codes rise, so the
  // expected list stands in the order of their values.
  for (int code = 0; code <= 18; ++code) EXPECT_HR(Fire(GroupShareEventType{code}, 1), S_OK);

  EXPECT_THAT(first->events,
              ElementsAre(TaskComplete, TaskAbort, TaskPause, TaskResume, StartProgress,
                          StateChange, SecurityStateChange, ForwardComplete));
  for (const auto& other : {replaced, second, elsewhere}) EXPECT_THAT(other->events, IsEmpty());
  EXPECT_HR(Fire(TaskAbort, 1, 0), E_FAIL);
  EXPECT_HR(Fire(TaskAbort, 2), E_FAIL);
  EXPECT_TRUE(The<Log>().Contains(
      L"CTaskCtrlHelper::OnGroupShareEvent_TaskAbort | GetFileTaskInfoCtrl() Failed"));
}

TEST_F(TaskRoutingTest, TheChatsControlFollowsADownloadThatACombinedMessageStarted) {
  The<Chats>().Open();
  const auto combined = Announce(L"/102//a", Place::CombinedMessage);
  StartDownload(L"/102//a", 7);
  Fire(StateChange, 7);
  EXPECT_THAT(combined->events, ElementsAre(StateChange));

  // Shows the same file in the chat after the download began. It takes over the running task and
  // its id without a new NewTask event.
  const auto twin = Announce(L"/102//a");
  for (int code = 2; code <= 13; ++code) Fire(GroupShareEventType{code}, 7);
  // StartProgress lies between TaskResume and StateChange, so it was fired as well, but it is not
  // passed on to the twin.
  EXPECT_THAT(twin->events,
              ElementsAre(TaskComplete, TaskAbort, TaskPause, TaskResume, StateChange));
  EXPECT_EQ(twin->taskId, 7u);
  EXPECT_TRUE(IsRouted(7));
}

TEST_F(TaskRoutingTest, ACombinedMessageKeepsItsTaskPastTheChatUntilThatEnds) {
  Announce(L"/102/a");
  Announce(L"/102/b", Place::CombinedMessage);
  Announce(L"/102/c", Place::Chat, kOtherGroup);
  StartDownload(L"/102/a", 1);
  StartDownload(L"/102/b", 2);
  StartDownload(L"/102/c", 3, kOtherGroup);

  // The number is the group's but the chat is of another type, so nothing may be forgotten.
  The<Chats>().RaiseEvent({kGroupUin, ChatType::Buddy}, ChatEvent::MessagesCleared);
  EXPECT_TRUE(IsRouted(1));
  The<Chats>().RaiseEvent(kGroupChat, ChatEvent::MessagesCleared);
  EXPECT_FALSE(IsRouted(1));
  // The path is forgotten along with the task, so a new download of it finds no control.
  EXPECT_HR(StartDownload(L"/102/a", 4), E_FAIL);
  EXPECT_TRUE(IsRouted(2));
  EXPECT_TRUE(IsRouted(3, kOtherGroup));

  // Announced again while its task still runs. Once the chat has been cleared, the end of the task
  // drops this control too, so even a new download of the path fails.
  Announce(L"/102/b", Place::CombinedMessage);
  Fire(TaskComplete, 2);
  EXPECT_FALSE(IsRouted(2));
  EXPECT_HR(StartDownload(L"/102/b", 5), E_FAIL);
}

TEST_F(TaskRoutingTest, ClearingAGroupForgetsAllItsControls) {
  const auto combined = Announce(L"/102/a", Place::CombinedMessage);
  const auto elsewhere = Announce(L"/102/a2", Place::Chat, kOtherGroup);
  StartDownload(L"/102/a", 1);
  StartDownload(L"/102/a2", 1, kOtherGroup);
  // The lookup gives S_OK even when it finds nothing, so only the pointer tells. The raw pointer
  // is for comparing and must not be used to reach the control.
  const auto showing = [](LPCWSTR path, DWORD group) {
    CComPtr<IGroupFileTaskCtrl> control;
    EXPECT_HR(Helper<IGroupFileTaskCtrlExt>()->GetUploadTaskCtrlPtr(control.Put(), path, group),
              S_OK);
    return control.Get();
  };
  EXPECT_EQ(showing(L"/102/a", kGroupUin), combined.Get());
  EXPECT_EQ(showing(L"/102/a2", kGroupUin), nullptr);

  // Goes further than a cleared chat: the control in a combined message is dropped as well, though
  // its task has not ended. The other group keeps its own.
  Helper<IGroupShareExt>()->ClearGroupTaskCtrl(kGroupUin);

  EXPECT_FALSE(IsRouted(1));
  EXPECT_EQ(showing(L"/102/a", kGroupUin), nullptr);
  EXPECT_EQ(showing(L"/102/a2", kOtherGroup), elsewhere.Get());
}

}  // namespace
