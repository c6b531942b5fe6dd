#include "groupfile/controls/helper/forward_feeds.h"

#include "frame/hostsdk/log.h"
#include "host/groups.h"

namespace {

constexpr wchar_t kTag[] = L"GroupShare";
constexpr wchar_t kRequestName[] = L"quorvex.im.cs.cmd0x383.ReqBody";
constexpr WORD kCommand = 0x383;
constexpr DWORD kSubCommand = 0x10A;

Bag MakeHead() {
  const Bag command =
      Bag::Create().Set("uint32_command", DWORD{kCommand}).Set("uint32_subcmd", kSubCommand);
  return Bag::Create().Set("uint32_head_type", DWORD{1}).Set("msg_cs_head", command);
}

Bag MakeFeed(const Bag& file, const Bag& extra) {
  const Bag feed = Bag::Create()
                       .Set("bool_first_pkg_flag", true)
                       .Set("uint32_total_file_num", DWORD{1})
                       .Set("uint32_file_num", DWORD{1})
                       .Set("uint32_bus_id", file.GetDWord("dwSVID"))
                       .Set("str_file_path1", file.GetString("bsFilePath"));
  if (extra) feed.Set("uint32_msg_random1", extra.GetDWord("dwRandom"));
  return feed;
}

Bag MakeRequest(DWORD dwGroupUin, const Bag& file, const Bag& extra) {
  const Bag request =
      Bag::Create()
          .Set("msg_internal_head", MakeHead())
          .Set("wCsCmdNo:", kCommand)
          .Set("uint32_app_id", DWORD{1})
          .Set("uint64_groupcode", uint64_t{Util::Group::GetGroupCodeByUin(dwGroupUin)})
          .Set("msg_feed_msg_v2_req_body", MakeFeed(file, extra));
  // A caller may pass no extra data.
  if (!extra || (!extra.Has("dwBatchId") && !extra.Has("dwTaskId"))) return request;
  for (const LPCSTR key : {"dwBatchId", "dwTaskId"}) {
    Util::Data::CopyZQDataField(extra, request, key, key);
  }
  return request;
}

}  // namespace

ForwardFeeds::ForwardFeeds() {
  m_replySink.Bind<&IZQNetSendSink::OnRecvReply>(this, &ForwardFeeds::OnRecvReply);
  m_replySink.Bind<&IZQNetSendSink::OnTimeOut>(this, &ForwardFeeds::OnTimeOut);
}

HRESULT ForwardFeeds::Post(DWORD dwGroupUin, const Bag& file, const Bag& extra,
                           IZQNetSendSink* sink) {
  const auto net = GetHostService<IZQNetSend>();
  const Bag request = MakeRequest(dwGroupUin, file, extra);
  if (net && net->Send(request, kRequestName, sink ? sink : m_replySink.Get()) == S_OK) return S_OK;
  LogInfo(kTag, L"failed to send post feeds proto.");
  return E_FAIL;
}

void ForwardFeeds::OnRecvReply() { LogInfo(kTag, L"OnNotifyPeerToGroupRecvReply()."); }

void ForwardFeeds::OnTimeOut() { LogInfo(kTag, L"OnNotifyPeerToGroupTimeOut()."); }
