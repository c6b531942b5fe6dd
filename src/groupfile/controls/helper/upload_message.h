// The chat message that stands for an upload: building it, and writing it into the group's chat.
#pragma once

#include <deque>

#include "frame/hostsdk/timer.h"

// The class of the message's frame, by which the rich edit asks for its control.
inline constexpr CLSID kGroupFileFrameClass = ATL::Guid("E3E67885-552C-40D9-BFE5-4E7568CF62D5");

// Writes the messages of new uploads in their order, one a tick.
class UploadMessageQueue {
 public:
  // Leaves the message's random number in `task` as "dwRandom".
  HRESULT OnGroupShareEvent_NewUploadTask(DWORD dwGroupId, DWORD dwTaskId, const Bag& task);

 private:
  static constexpr UINT kTimerId = 100;

  void OnTimer();

  std::deque<Bag> m_messages;
  Timer m_timer{kTimerId, this, &UploadMessageQueue::OnTimer};
};

// Writes the message of a file at once. `options` may have "bSelfMsg" and "dwRandom"; without the
// latter it gets the message's.
HRESULT WriteGroupFileMsg(DWORD dwSenderUin, DWORD dwGroupId, const Bag& file, const Bag& options);
