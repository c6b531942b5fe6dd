/*
 * Finds out whether the user may upload to a group, with one network query for each group at a
 * time. Fetch first looks for a recent answer, then joins a query in flight, and only then sends a
 * new one. A reply or a timeout comes back through m_requestSink, is stored by Answer when it
 * names a group, and is passed by End to the callbacks that wait. The maps belong to one shared
 * instance, so callers in different extension objects use the same answers and queries.
 */
#include "frame/extension/upload_privilege.h"

#include <algorithm>
#include <map>
#include <vector>

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/sinks.h"

namespace {

constexpr wchar_t kLogTag[] = L"CFetchGroupFileUploadPrivilege";
constexpr WORD kPrivilegeCommand = 0x391;
// A set bit forbids: flags of 2 or 3 refuse the upload, while 0, 1 or 4 allow it.
constexpr DWORD kUploadsForbiddenBit = 2;
constexpr uint64_t kAnswerLifetimeMs = 120'000;

Bag MakeRequest(uint64_t code) {
  const Bag head = Bag::Create().Set("uint32_head_type", 1u).Set("msg_cs_head", Bag::Create());
  const Bag group = Bag::Create()
                        .Set("uint64_group_code", code)
                        .Set("msg_stgroupinfo", Bag::Create().Set("uint32_app_privilege_flag", 0u));
  return Bag::Create()
      .Set("wCsCmdNo:", kPrivilegeCommand)
      .Set("msg_internal_head", head)
      .Set("rpt_msg_stzreqgroupinfo", Array::Create().Append(group));
}

uint64_t CodeOfRequest(const Bag& request) {
  return request.GetArray("rpt_msg_stzreqgroupinfo").BagAt(0).GetUInt64("uint64_group_code");
}

Bag MakeAnswer(uint64_t code, bool havePrivilege) {
  return Bag::Create().Set("un64GroupCode", code).Set("bHavePrivilege", havePrivilege);
}

class CFetchGroupFileUploadPrivilege {
 public:
  static CFetchGroupFileUploadPrivilege& Instance() {
    static CFetchGroupFileUploadPrivilege instance;
    return instance;
  }

  bool IsFetching(uint64_t code) const { return m_pending.contains(code); }

  bool Fetch(uint64_t code, IZQCallback* callback) {
    // The callback runs before Fetch returns, so a caller must have everything that its callback
    // needs in place beforehand.
    if (const std::optional<bool> kept = KeptAnswer(code)) {
      callback->OnCallback(0, MakeAnswer(code, *kept));
      LogInfo(kLogTag, L"两分钟前已经拉取过，不用拉取了 group:%I64d", code);
      return true;
    }
    // A second asker joins the query in flight: the first may be gone by the time that it ends.
    if (const auto query = m_pending.find(code); query != m_pending.end()) {
      std::vector<CComPtr<IZQCallback>>& askers = query->second;
      // The same callback is listed once per query, however often it asks, so it gets one call for
      // all of its requests.
      if (std::ranges::find(askers, callback, &CComPtr<IZQCallback>::Get) == askers.end()) {
        askers.emplace_back(callback);
      }
      return true;
    }
    const auto channel = GetHostService<IZQNetSend>();
    const bool sent = channel && channel->Send(MakeRequest(code), L"quorvex.im.cs.cmd0x391.ReqBody",
                                               m_requestSink) == S_OK;
    // Recorded only when the query has gone out. Otherwise IsFetching would report a query that no
    // reply or timeout could end.
    if (sent) m_pending[code] = {CComPtr(callback)};
    LogInfo(kLogTag, L"拉取上传权限。ok:%d, group:%I64d", sent, code);
    return sent;
  }

 private:
  struct PrivilegeAnswer {
    bool bHavePrivilege;
    uint64_t answeredAt;
  };

  CFetchGroupFileUploadPrivilege() {
    using Self = CFetchGroupFileUploadPrivilege;
    m_requestSink.Bind<&IZQNetSendSink::OnRecvReply>(this, &Self::OnRecvReply);
    m_requestSink.Bind<&IZQNetSendSink::OnTimeOut>(this, &Self::OnTimeOut);
  }

  std::optional<bool> KeptAnswer(uint64_t code) const {
    const auto kept = m_answers.find(code);
    if (kept == m_answers.end()) return std::nullopt;
    const uint64_t age = Util::Time::GetTickCount64() - kept->second.answeredAt;
    // An age of exactly 120000 ms still counts. An older answer stays in the map unused until a
    // new one overwrites it.
    return age <= kAnswerLifetimeMs ? std::optional(kept->second.bHavePrivilege) : std::nullopt;
  }

  void OnRecvReply(const Bag& reply, const Bag& request) {
    const DWORD result = reply.GetDWord("uint32_result");
    // A failed result leaves the group empty. Its code is then 0, which keeps the flag, also 0,
    // from being stored as a permission.
    const Bag group = result == 0 ? reply.GetArray("rpt_msg_stzrspgroupinfo").BagAt(0) : Bag();
    const uint64_t code = group.GetUInt64("uint64_group_code");
    const DWORD flag = group.GetBag("msg_stgroupinfo").GetDWord("uint32_app_privilege_flag");
    const bool may = (flag & kUploadsForbiddenBit) == 0;

    if (code != 0) Answer(code, may);
    // The askers wait under the code that they asked for. A reply that names no group or a
    // different one would leave them waiting, so their query is ended here with an empty bag.
    if (const uint64_t asked = CodeOfRequest(request); code == 0 || code != asked) End(asked, {});
    LogInfo(kLogTag, L"Fetch retCode:%d, group:%I64d, CanUpload:%d, Flag:%x", result, code, may,
            flag);
  }

  // Silence allows the upload: the server still refuses one that it does not want.
  void OnTimeOut(const Bag& request) {
    const uint64_t code = CodeOfRequest(request);
    // The assumed permission is kept for two minutes like a real answer.
    code != 0 ? Answer(code, true) : End(code, {});
    LogInfo(kLogTag, L"Fetch faile, time out group:%I64d", code);
  }

  void Answer(uint64_t code, bool may) {
    // Stored before the askers are called, so one that asks again from its callback is served from
    // here and sends no new query.
    m_answers[code] = {may, Util::Time::GetTickCount64()};
    End(code, MakeAnswer(code, may));
  }

  void End(uint64_t code, const Bag& answer) {
    // The list is taken out of the map before the calls. A callback that starts another query for
    // the group gets a new entry and does not change the list being walked.
    const auto query = m_pending.extract(code);
    if (!query) return;
    for (const CComPtr<IZQCallback>& asker : query.mapped()) asker->OnCallback(0, answer);
  }

  std::map<uint64_t, PrivilegeAnswer> m_answers;
  std::map<uint64_t, std::vector<CComPtr<IZQCallback>>> m_pending;  // The askers of each query.
  SinkPtr<CZQNetSendSink> m_requestSink;
};

}  // namespace

bool FetchGroupFileUploadPrivilege(uint64_t groupCode, IZQCallback* callback) {
  return CFetchGroupFileUploadPrivilege::Instance().Fetch(groupCode, callback);
}

bool IsFetchingGroupFileUploadPrivilege(uint64_t groupCode) {
  return CFetchGroupFileUploadPrivilege::Instance().IsFetching(groupCode);
}
