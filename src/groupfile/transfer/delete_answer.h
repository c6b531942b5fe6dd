// The answer to one delete of a group file, for the group-share listeners as the event
// DeleteAnswer.
#pragma once

#include "frame/hostsdk/sinks.h"

// The host holds it until its one call, so the answer is heard also when the engine that sent the
// delete has gone meanwhile, as it does when its chat closes.
class DeleteAnswerSink : public CComObjectRoot, public IZQNetSendSink {
 public:
  COM_MAP(IZQNetSendSink);

  // Like every sink, it does not keep the DLL loaded.
  static CComPtr<IZQNetSendSink> Create(DWORD dwUin);

  explicit DeleteAnswerSink(DWORD dwUin) : m_dwUin(dwUin) {}

  STDMETHODIMP OnRecvReply(IZQData* reply, IZQData* request) override;
  STDMETHODIMP OnTimeOut(IZQData* request) override;

 private:
  const DWORD m_dwUin;
};

// After the call that failed to send it, as a caller hears every answer.
void PostUnsentDeleteAnswer(DWORD dwUin, const CZQStringW& fileId);
