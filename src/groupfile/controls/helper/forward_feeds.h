// Announcing a forwarded file in the group's file feed.
#pragma once

#include "frame/hostsdk/sinks.h"

class ForwardFeeds {
 public:
  ForwardFeeds();

  // `extra` and `sink` may be null. Without a sink the answer is only logged.
  HRESULT Post(DWORD dwGroupUin, const Bag& file, const Bag& extra, IZQNetSendSink* sink);

 private:
  void OnRecvReply();
  void OnTimeOut();

  SinkPtr<CZQNetSendSink> m_replySink;
};
