/*
 * Turns the outcome of a delete request into a DeleteAnswer event for the group-share listeners. A
 * reply, a timeout and a request that was never sent all go through FireDeleteAnswer, so listeners
 * get the same members each time. Where the server gave no code, kNoReturnCode stands in for it.
 * The sink carries the uin itself and takes the file id from the request, so it needs nothing from
 * the sender's state.
 */
#include "groupfile/transfer/delete_answer.h"

#include "atl/no_throw.h"
#include "frame/hostsdk/fan_out.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/posted_task.h"
#include "groupfile/transfer/protocol.h"
#include "host/group_share.h"

namespace {

constexpr wchar_t kLogTag[] = L"cTaskManager";

void FireDeleteAnswer(DWORD dwUin, int32_t code, const CZQStringW& fileId) {
  const Bag event = Bag::Create()
                        .Set("eventType", GroupShareEventType::DeleteAnswer)
                        .Set("int32_ret_code", code)
                        .Set("str_file_id", fileId);
  if (!event) return;
  FanOut(L"OnGroupShareEvent(m_dwUin, pData)", &IGroupShareExt::OnGroupShareEvent, dwUin, event);
}

}  // namespace

CComPtr<IZQNetSendSink> DeleteAnswerSink::Create(DWORD dwUin) {
  return new ATL::CComObject<DeleteAnswerSink, ATL::NoModuleLock>(dwUin);
}

// Silence would let the caller believe that the file is gone, so an unreadable reply is a failure.
STDMETHODIMP DeleteAnswerSink::OnRecvReply(IZQData* reply, IZQData* request) {
  if (!reply) return E_FAIL;
  return NoThrow([&] {
    const Bag answer = UnwrapReply(reply).GetBag("delete_file_rsp");
    // A reply without "delete_file_rsp" must not be read as a code, so it is reported like a
    // timeout.
    const int32_t code = answer ? answer.GetInt("int32_ret_code") : kNoReturnCode;
    // The id comes from the request, as the reply may be unreadable and a timeout has none.
    const CZQStringW fileId = Bag(request).GetString("str_file_id");
    FireDeleteAnswer(m_dwUin, code, fileId);
    LogInfo(kLogTag, L"delete group file, retcode:%d, groupuin[%lu], fileid[%s]", code, m_dwUin,
            fileId);
    return S_OK;
  });
}

STDMETHODIMP DeleteAnswerSink::OnTimeOut(IZQData* request) {
  return NoThrow([&] {
    const CZQStringW fileId = Bag(request).GetString("str_file_id");
    FireDeleteAnswer(m_dwUin, kNoReturnCode, fileId);
    LogInfo(kLogTag, L"delete group file timeout, groupuin[%lu], fileid[%s]", m_dwUin, fileId);
    return S_OK;
  });
}

void PostUnsentDeleteAnswer(DWORD dwUin, const CZQStringW& fileId) {
  // The lambda captures both values by copy, since it runs from the main loop and the caller's
  // fileId may be gone by then.
  PostToMainLoop([dwUin, fileId] { FireDeleteAnswer(dwUin, kNoReturnCode, fileId); });
}
