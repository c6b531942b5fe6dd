// What the group-file service answers.
#include "frame/hostsdk/groupshare/remote_path.h"
#include "frame/hostsdk/log.h"
#include "groupfile/transfer/protocol.h"
#include "host/net.h"

namespace {

constexpr DWORD kDefaultPreviewPort = 443;

CZQStringW HexOf(const Bag& reply, LPCSTR key) {
  return Util::Encode::Encode16(reply.GetBytes(key));
}

void TakeDownloadUrl(const Bag& reply, tagFileTask& task) {
  const CZQStringW key = HexOf(reply, "bytes_download_url");
  const CZQStringW host = task.m_strIp.IsEmpty() ? task.m_strDns : task.m_strIp;
  const CZQStringW size = task.m_pExtraData.GetString("strSize");
  if (task.m_pExtraData.GetBool("bVideoThumbnail")) {
    const DWORD port = reply.GetDWord("uint32_preview_port", kDefaultPreviewPort);
    task.m_strUrlPath = CZQStringW::Format(L"/vrx_video_pic/rkey=%s&filetype=17%s", key, size);
    task.m_strUrl = CZQStringW::Format(L"http://%s:%lu%s", host, port, task.m_strUrlPath);
  } else {
    task.m_strUrlPath = CZQStringW::Format(L"/vrx_handler/%s%s", key, size);
    task.m_strUrl = CZQStringW::Format(L"https://%s%s", host, task.m_strUrlPath);
  }
}

// Returns how many it appended. The record's list, which the host reads, holds the same files as
// the engine's own, in the same order.
size_t ParseFolderItems(const Array& items, DownloadTask& folder, size_t mostFiles) {
  if (!folder.m_pFolderFileList) folder.m_pFolderFileList = Array::Create();
  size_t added = 0;
  for (const Bag& item : items.Bags()) {
    if (folder.m_listing.Count() > mostFiles) break;
    const Bag file = item.GetBag("file_info");
    if (!file) continue;
    const uint64_t size = file.GetUInt64("uint64_file_size");
    const CZQStringW remotePath =
        MakeRemotePath(file.GetEnum<BusId>("uint32_bus_id"), file.GetString("str_file_id"));
    const CZQStringW name = file.GetString("str_file_name");
    if (!folder.m_listing.Add(remotePath, name, size)) continue;
    folder.m_pFolderFileList.Append(Bag::Create()
                                        .Set("strFolderFileRemote", remotePath)
                                        .Set("dwFolderFileSize", size)
                                        .Set("fileName", name));
    folder.m_u64FolderSize += size;
    ++added;
  }
  return added;
}

}  // namespace

Bag UnwrapReply(const Bag& reply) {
  Bag body;
  const HRESULT hr = Util::Vessa::Cmd0x3e3::CsRspToVessaRsp(L"quorvex.im.vessa.cmd0x6d6.RspBody",
                                                            reply, body.Put());
  return SUCCEEDED(hr) ? body : Bag();
}

void TakeUploadAddress(const Bag& reply, GroupFileTaskExt& task) {
  if (const CZQStringW replaced = reply.GetString("str_delete_file_id"); !replaced.IsEmpty()) {
    task.m_pExtraData.Set("delete_file_id", replaced);
  }
  const BusId bus = reply.GetEnum<BusId>("uint32_bus_id");
  const bool standard = bus == BusId::Standard;
  task.m_wBusId = static_cast<WORD>(bus);
  task.m_dwBusChoice = standard ? BusChoice::Standard : BusChoice::Upgraded;
  task.m_strFileIndex =
      MakeRemotePath(standard ? bus : BusId::Upgraded, reply.GetString("str_file_id"));
  task.m_strRemotePath = task.m_strFileIndex;
  task.m_strCheckKey = HexOf(reply, "bytes_check_key");
  task.m_strFileHash = task.m_strSha;
  task.m_strServerDns = reply.GetString("str_server_dns");
  task.m_strUploadIp = reply.GetString("str_upload_ip");
  task.m_bHasUploadInfo = true;
}

void TakeResendAddress(const Bag& reply, GroupFileTaskExt& task) {
  task.m_strServerDns = reply.GetString("str_upload_ip");
  task.m_strCheckKey = HexOf(reply, "bytes_check_key");
  task.m_strFileHash = HexOf(reply, "bytes_file_key");
  task.m_strFileIndex = task.m_strRemotePath;
}

void TakeDownloadAddress(const Bag& reply, tagFileTask& task) {
  task.m_strIp = reply.GetString("str_download_ip");
  task.m_strDns = reply.GetUtf8("str_download_dns");
  task.m_strSha = HexOf(reply, "bytes_sha");
  task.m_strSha3 = HexOf(reply, "bytes_sha3");
  task.m_strMd5 = HexOf(reply, "bytes_md5");
  LogInfo(L"cTaskManager", L"OnRecvDownloadInfo md5[%s] sha[%s] sha3[%s] dns[%s] ip[%s]",
          task.m_strMd5, task.m_strSha, task.m_strSha3, task.m_strDns, task.m_strIp);
  TakeDownloadUrl(reply, task);
  task.m_strCookie = L"VRX5K=" + HexOf(reply, "bytes_cookie_val");
}

size_t TakeFolderPage(const Bag& reply, DownloadTask& folder, size_t mostFiles) {
  size_t added = 0;
  if (const Array items = reply.GetArray("rpt_item_list"))
    added = ParseFolderItems(items, folder, mostFiles);
  folder.m_dwFolderFileCount = reply.GetDWord("uint32_all_file_count", folder.m_dwFolderFileCount);
  folder.m_dwFolderFilesLeft = folder.m_dwFolderFileCount;
  folder.m_bSafeCheckFlag = reply.GetBool("bool_safe_check_flag");
  folder.m_dwSafeCheckResult = reply.GetDWord("uint32_safe_check_res", folder.m_dwSafeCheckResult);
  folder.m_dwNextIndex = reply.GetDWord("uint32_next_index", folder.m_dwNextIndex);
  return added;
}
