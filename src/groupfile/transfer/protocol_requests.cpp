// What is sent to the group-file service.
#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/groupshare/remote_path.h"
#include "frame/hostsdk/host_access.h"
#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"
#include "groupfile/transfer/protocol.h"
#include "host/account.h"
#include "host/file_system.h"
#include "host/net.h"

namespace {

constexpr DWORD kAppId = 1;
constexpr size_t kSha1Length = 20;
constexpr size_t kMd5Length = 16;

enum class FeedFlag : DWORD { NewFile = 1, EditedFile = 2 };

Bag NewRequest(DWORD groupCode) {
  return Bag::Create().Set("uint64_group_code", uint64_t{groupCode}).Set("uint32_app_id", kAppId);
}

Bag AsBody(LPCSTR name, const Bag& request) {
  return request ? Bag::Create().Set(name, request) : Bag();
}

// Always of its full length, though the text may be short or missing.
std::string Digest(const CZQStringW& hex, size_t length) {
  std::string bytes = HexStringToBytes(hex);
  bytes.resize(length);
  return bytes;
}

BusId BusOf(const GroupFileTaskExt& task) {
  return task.m_dwBusChoice == BusChoice::Upgraded ? BusId::Upgraded : BusId::Standard;
}

// A file id may itself begin like a marker, so the leading one goes before any search.
std::pair<BusId, CZQStringW> SplitDownloadPath(const CZQStringW& path) {
  for (const bool leading : {true, false}) {
    for (const BusId bus : {BusId::Standard, BusId::Upgraded}) {
      const CZQStringW marker = MakeRemotePath(bus, L"");
      if (leading && !path.View().starts_with(marker.View())) continue;
      if (const auto fileId = FindTextAfter(path, marker)) return {bus, *fileId};
    }
  }
  return {BusId::Standard, path};
}

Bag BuildFeed(const GroupFileTaskExt& task) {
  const CZQStringW fileId = GetFileIdFromRemotePath(task.m_strRemotePath);
  const bool edited = task.m_pExtraData.GetBool("bOnlineEdit");
  const DWORD random =
      task.m_dwMsgRandom != 0 ? task.m_dwMsgRandom : Util::Encode::Crc32(0, Utf16Bytes(fileId));
  const Bag feed = Bag::Create()
                       .Set("uint32_bus_id", BusOf(task))
                       .Set("uint32_feed_flag", edited ? FeedFlag::EditedFile : FeedFlag::NewFile)
                       .Set("str_file_id", fileId)
                       .Set("uint32_msg_random", random);
  if (SIZE size = {}; Util::Misc::GetDisplaySize(task.m_strLocalPath, size)) {
    Json::Value picture;
    picture["width"] = static_cast<int>(size.cx);
    picture["height"] = static_cast<int>(size.cy);
    feed.SetUtf8("bytes_ext", WriteJson(picture));
  }
  return feed;
}

Buffer GetSessionKey() {
  Buffer key;
  if (const auto login = GetHostService<IZQLoginInfo>()) {
    login->GetBuffer("bufKeyrin2SKey", key.Put());
  }
  return key ? key : Buffer::Create({});
}

}  // namespace

Bag BuildUploadRequest(DWORD groupCode, const GroupFileTaskExt& task) {
  const Bag request = NewRequest(groupCode)
                          .Set("uint32_bus_id", BusOf(task))
                          .Set("uint32_entrance", task.m_dwEntrance)
                          .Set("str_parent_folder_id", task.m_strFolderPath)
                          .Set("str_file_name", task.m_strFileName)
                          .Set("str_local_path", task.m_strLocalPath)
                          .Set("uint64_file_size", task.m_u64FileSize)
                          .SetBytes("bytes_sha", Digest(task.m_strSha, kSha1Length))
                          .SetBytes("bytes_sha3", Digest(task.m_strSha3, kSha1Length))
                          .SetBytes("bytes_md5", Digest(task.m_strMd5, kMd5Length));
  if (const Bag& extra = task.m_pExtraData; extra.GetBool("bOnlineEdit")) {
    request.Set("bool_is_rewrite", extra.GetBool("bool_is_rewrite"))
        .Set("str_old_file_id", extra.GetString("str_old_file_id"))
        .SetBytes("bytes_old_file_md5", Digest(extra.GetString("bytes_old_file_md5"), kMd5Length));
  }
  return AsBody("upload_file_req", request);
}

Bag BuildResendRequest(DWORD groupCode, const tagFileTask& task) {
  return AsBody("resend_file_req",
                NewRequest(groupCode)
                    .Set("uint32_bus_id", BusId::Standard)
                    .Set("str_file_id", GetFileIdFromRemotePath(task.m_strRemotePath))
                    .SetBytes("bytes_sha", Digest(task.m_strSha, kSha1Length)));
}

Bag BuildDownloadRequest(DWORD groupCode, const tagFileTask& task) {
  const auto [bus, fileId] = SplitDownloadPath(task.m_strRemotePath);
  const bool video = task.m_pExtraData.GetBool("bVideoThumbnail");
  return AsBody("download_file_req",
                NewRequest(groupCode)
                    .Set("uint32_bus_id", bus)
                    .Set("str_file_id", fileId)
                    .Set("uint32_url_type", DWORD{0})
                    .Set("bool_thumbnail_req", !video && task.m_pExtraData.GetBool("thumbnail"))
                    .Set("bool_preview_req", video));
}

Bag BuildDeleteRequest(DWORD groupCode, const Bag& file) {
  return AsBody("delete_file_req", NewRequest(groupCode)
                                       .Set("uint32_bus_id", file.GetDWord("dwDeleteBusId"))
                                       .Set("str_parent_folder_id", file.GetString("remotePath"))
                                       .Set("str_file_id", file.GetString("strDeleteFileId")));
}

Bag BuildFeedsRequest(DWORD groupCode, const std::vector<UploadTaskPtr>& tasks) {
  const Array feeds = Array::Create();
  for (const UploadTaskPtr& task : tasks) {
    if (task->m_bNoFeedRemind) {
      LogInfo(L"GroupFileFolder", L"Not Need Remind");
    } else {
      feeds.Append(BuildFeed(*task));
    }
  }
  return AsBody("feeds_info_req", NewRequest(groupCode).Set("rpt_feeds_info_list", feeds));
}

Bag BuildFolderListRequest(DWORD groupCode, const tagFileTask& folder) {
  return AsBody("file_list_info_req", NewRequest(groupCode)
                                          .Set("str_folder_id", folder.m_strFolderPath)
                                          .Set("uint32_file_count", kFolderPageSize)
                                          .Set("uint32_start_index", folder.m_dwNextIndex)
                                          .Set("uint32_client_version", GetHostVersionNumber()));
}

bool WrapRequest(FileService service, const Bag& body, const Bag& outer) {
  const auto [command, name] = service == FileService::Feeds
                                   ? std::pair(kFeedsCommand, L"quorvex.im.vessa.cmd0x6d9.ReqBody")
                                   : std::pair(kFileCommand, L"quorvex.im.vessa.cmd0x6d6.ReqBody");
  if (!body || !outer) return false;
  if (FAILED(Util::Vessa::Cmd0x3e3::VessaReqToCsReq(command, name, body, outer))) return false;
  outer.Set("uint32_service_type", static_cast<DWORD>(service));
  return true;
}

Bag WrapFolderListRequest(const Bag& body, DWORD taskId) {
  return Bag::Create()
      .Set("wServiceType", WORD{1})
      .Set("dwCommand", kFolderListCommand)
      .Set("pSkeyBuf", GetSessionKey())
      .Set("bsReqProtoMsgName", L"quorvex.im.cs.cmd0x6ff.ReqBody")
      .Set("pReqProtoMsgData", body)
      .Set("bsRspProtoMsgName", L"quorvex.im.cs.cmd0x6ff.RspBody")
      .Set("userData", taskId);
}
