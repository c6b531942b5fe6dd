#include "groupfile/controls/helper/upload_message.h"

#include "frame/hostsdk/log.h"
#include "host/account.h"
#include "host/message_data.h"
#include "host/msg_pack.h"

namespace {

constexpr wchar_t kTag[] = L"GroupShare";
constexpr UINT kWriteDelayMs = 10;
constexpr int kRemindTypeSilent = 1;

// An upload's message is marked, so that the host knows it for a stand-in of the server's.
enum class Mark { None, Upload };

Bag MakeHeader(DWORD dwSenderUin, DWORD dwGroupId, Mark mark) {
  const Bag header = Bag::Create()
                         .Set("dwGroupId", dwGroupId)
                         .Set("dwSenderUin", dwSenderUin)
                         .Set("bBodyNeedIndent", true)
                         .Set("bMsgCombine", true)
                         .Set("bForceMsgCombine", false)
                         .Set("dwForceMsgCombineKey", DWORD{0})
                         .Set("bConvertMsg", DWORD{1})
                         .Set("dwShowType", kShowTypeFrame);
  if (mark == Mark::Upload) header.Set("group_file_custom_upload_obj", true);
  return header;
}

bool AppendFrameElement(IZQMsgPack* pack, const Bag& file) {
  const auto element = AppendMsgElement<IZQCustomElement>(pack);
  const Bag info = Bag::Create()
                       .Set("pFileData", file)
                       .Set("bMsgCombine", false)
                       .Set("bSkipForceMsgCombine", false)
                       .Set("dwForceMsgCombineKey", DWORD{0});
  if (!element || !info) return false;
  element->SetFrameInfo(kGroupFileFrameClass, GetPluginName(), info);
  element->SetCustomData(Bag::Create()
                             .Set("bTextNeedIndent", true)
                             .Set("bAutoWidth", true)
                             .Set("bAutoHeight", true)
                             .Set("bWidthAsRichEdit", false));
  return true;
}

// The message data; null when it cannot be built.
Bag BuildGroupFileUploadMsgPack(DWORD dwSenderUin, DWORD dwGroupId, const Bag& file, Mark mark) {
  if (dwSenderUin == 0 || dwGroupId == 0 || !file) return {};
  const auto pack = Util::Msg::CreateMsgPack();
  if (!AppendFrameElement(pack, file)) return {};

  const int64_t now = Util::Time::GetRegulatedTime();
  Util::Msg::SetMsgTime(pack, now);
  GUID guid = {};
  CoCreateGuid(&guid);
  return Bag::Create()
      .Set("key", CZQStringW::Format(L"%lu", dwGroupId))
      .SetInterface("iMsgPack", pack)
      .Set("iMsgData", MakeHeader(dwSenderUin, dwGroupId, mark))
      .Set("bBodyNeedIndent", true)
      .Set("bForceMsgCombine", false)
      .Set("dwForceMsgCombineKey", DWORD{0})
      .Set("bSkipForceMsgCombine", true)
      .Set("bConvertMsg", true)
      .Set("dwShowType", kShowTypeFrame)
      .Set("bToBottom", dwSenderUin == Util::Contact::GetSelfUin())
      .Set("MSGBOX_n64TimeSeq", now)
      .Set("MSGBOX_guid", guid);
}

CComPtr<IZQMsgPack> PackOf(const Bag& message) {
  return message.GetInterface<IZQMsgPack>("iMsgPack");
}

void SetMsgRandom(IZQMsgPack& pack, DWORD random) {
  Bag head;
  pack.GetHead(head.Put());
  pack.SetHead(head.Clone().Set("dwRandom", random));
}

// True once the host has the message, whatever it answers.
bool PostGroupMsg(const Bag& message, const Bag& options) {
  const auto service = GetHostService<IZQMsgDataService>();
  if (!service) return false;
  const bool own = options.GetBool("bSelfMsg", true);
  message.Set("maintype", L"group").Set("subtype", L"groupmsg");
  if (own) message.Set("bMsgBehavior_UnshowTip", true);
  const Bag behaviour = Bag::Create()
                            .Set("bMsgBehavior_AddTray", own)
                            .Set("bMsgBehavior_ShowTip", own)
                            .Set("bMsgBehavior_PlaySound", own)
                            .Set("bMsgBehavior_Dispose", false);
  service->WriteMsg(CZQBSTR(CZQStringW(L"group")).Get(), message, behaviour, 0);
  return true;
}

}  // namespace

HRESULT UploadMessageQueue::OnGroupShareEvent_NewUploadTask(DWORD dwGroupId, DWORD dwTaskId,
                                                            const Bag& task) {
  if (task.GetInt("nRemindType") == kRemindTypeSilent) {
    LogInfo(kTag, L"Not Need Remind, Return");
    return S_OK;
  }
  if (task.GetBool("bOnlineEdit")) {
    LogInfo(kTag, L"bOnlineEdit, Return");
    return S_OK;
  }

  const DWORD dwSenderUin = task.GetDWord("dwSenderUin");
  const Bag message = BuildGroupFileUploadMsgPack(dwSenderUin, dwGroupId, task, Mark::Upload);
  if (!message) {
    LogInfo(kTag, L"failed to create msg data. dwSenderUin[%d], dwGroupId[%d], dwTaskId[%d].",
            dwSenderUin, dwGroupId, dwTaskId);
    return E_FAIL;
  }
  m_messages.push_back(message);
  m_timer.SetTimeout(kWriteDelayMs);
  task.Set("dwRandom", Util::Msg::GetMsgRand32(PackOf(message)));
  return S_OK;
}

// Offline, the messages wait until the next upload sets the timer again.
void UploadMessageQueue::OnTimer() {
  if (m_messages.empty() || !IsSelfOnline()) return;
  const Bag message = std::move(m_messages.front());
  m_messages.pop_front();
  PostGroupMsg(message, {});
  if (!m_messages.empty()) m_timer.SetTimeout(kWriteDelayMs);
}

HRESULT WriteGroupFileMsg(DWORD dwSenderUin, DWORD dwGroupId, const Bag& file, const Bag& options) {
  if (!file) return E_FAIL;
  file.Set("taskId", NextSequenceId());
  const Bag message = BuildGroupFileUploadMsgPack(dwSenderUin, dwGroupId, file, Mark::None);
  const auto pack = PackOf(message);
  if (!pack) return E_FAIL;

  // A caller may pass no options.
  if (options && options.Has("dwRandom")) {
    SetMsgRandom(*pack, options.GetDWord("dwRandom"));
  } else {
    options.Set("dwRandom", Util::Msg::GetMsgRand32(pack));
  }
  return PostGroupMsg(message, options) ? S_OK : E_FAIL;
}
