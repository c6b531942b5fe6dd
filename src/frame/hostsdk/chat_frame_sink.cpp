/*
 * Guards a chat window's events before they go further. Both methods first call CheckAccount,
 * which settles the chat type in the event's bag and tests the uin against it, and then Dispatch
 * passes the call on. They part on a mismatch: OnEvent refuses the call, while the closing
 * question still goes out.
 */
#include "frame/hostsdk/chat_frame_sink.h"

#include "frame/hostsdk/log.h"
#include "frame/hostsdk/reports.h"
#include "host/groups.h"

namespace {

// The first key present wins, even over a different value under the other. A bag with neither key
// is left as it is and gives None.
ChatType SettleChatType(const Bag& data) {
  for (const LPCSTR key : {"nChatFrameType", "nChatType"}) {
    if (!data.Has(key)) continue;
    const ChatType type = data.GetEnum(key, ChatType::None);
    data.Set("nChatFrameType", type).Set("nChatType", type);
    return type;
  }
  return ChatType::None;
}

bool UinFitsChatType(DWORD uin, ChatType type) {
  const auto kinds = GetHostService<IZQUinKindService>();
  if (!kinds) return false;
  if (type == ChatType::Buddy || type == ChatType::TempSession) return true;
  if (type != ChatType::Group && type != ChatType::Discuss) return false;

  const bool isGroup = Util::Group::IsGroupExist(uin);
  const bool isDiscussion = Util::Group::IsDiscussExist(uin);
  if (type == ChatType::Group ? isGroup : isDiscussion) return true;
  // Reached when the uin is not known as the wanted type. A uin known only as a discussion fails
  // as Group; one that is neither passes unless the service calls it a buddy or a stranger.
  UinKind kind = UinKind::Unknown;
  kinds->GetUinKind(uin, &kind);
  return kind != UinKind::Buddy && kind != UinKind::Stranger && !isGroup && !isDiscussion;
}

LPCWSTR NameOf(ChatType type) {
  switch (type) {
    case ChatType::None:
      return L"CF_UnknownChatType";
    case ChatType::Buddy:
      return L"CF_BuddyChatType";
    case ChatType::Group:
      return L"CF_GroupChatType";
    case ChatType::TempSession:
      return L"CF_TempChatType";
    case ChatType::Discuss:
      return L"CF_DiscussChatType";
  }
  return L"";
}

// Logs and reports a mismatch.
bool CheckAccount(DWORD uin, const Bag& data, LPCWSTR method, LPCWSTR reportId) {
  const ChatType type = SettleChatType(data);
  // The type is already settled here, so a zero uin skips the check but not the rewriting of the
  // bag.
  if (uin == 0 || UinFitsChatType(uin, type)) return true;
  LogInfo(L"ChatFrameType",
          L"CWBChatFrameExtPtr::%s孪生账号冲突检查发现: uin:%u与类型:%s不匹配. 堆栈信息:%s", method,
          uin, NameOf(type), Util::Misc::GetCurrentStackInfo());
  Report(reportId);
  return false;
}

}  // namespace

STDMETHODIMP CWBChatFrameExt::OnEvent(DWORD uin, ChatEvent event, IZQData* data) {
  return NoThrow([&] {
    if (!CheckAccount(uin, data, L"OnEvent", L"0x8003D80")) return E_INVALIDARG;
    return Dispatch<&Interface::OnEvent>(uin, event, data);
  });
}

// The question is passed on even after a mismatch: a running transfer may be at stake.
STDMETHODIMP CWBChatFrameExt::OnComfirmCanCloseCF(DWORD uin, IZQData* data, BOOL mayAsk,
                                                  BOOL* canClose) {
  return NoThrow([&] {
    CheckAccount(uin, data, L"OnComfirmCanCloseCF", L"0x8003D81");
    return Dispatch<&Interface::OnComfirmCanCloseCF>(uin, data, mayAsk, canClose);
  });
}
