/*
 * Answers the group-file requests by joining the file store, which holds bytes, to the group
 * space, which lists files. The constructor registers a server for each message; most go through
 * Serve, which splits a body into operations, checks each one's group and application, and adds
 * the return code. An upload is first only promised: its file enters the space when the store
 * reports the bytes complete, and the chats hear of it when the client announces it in a separate
 * request. Downloads, deletes and announcements therefore work only on files that have entered.
 */
#include "devhost/services/transfer/group_file_server.h"

#include <algorithm>

#include "devhost/services/groups.h"
#include "devhost/services/requests.h"
#include "host/account.h"

namespace devhost {
namespace {

constexpr DWORD kAppId = 1;
constexpr DWORD kUploadsForbidden = 2;
constexpr size_t kMd5Bytes = 16;
constexpr size_t kSha1Bytes = 20;

// 0 for a group that the user is not in.
DWORD GroupOf(const Bag& request, LPCSTR key = "uint64_group_code") {
  // Requests carry a group's code, whereas the space and the group list go by its uin.
  return Util::Group::GetUinByCode(static_cast<DWORD>(request.GetUInt64(key)));
}

// Null unless the file lies on the bus that `entry` names.
const SharedFile* FileOf(DWORD groupUin, const Bag& entry, LPCSTR key = "str_file_id") {
  const SharedFile* file = The<GroupSpace>().Find(groupUin, entry.GetString(key));
  return file && file->busId == entry.GetDWord("uint32_bus_id") ? file : nullptr;
}

// Each call makes a new id, so uploading the same file twice gives two entries. Time, random and
// order stay 0 until the file is announced or entered.
SharedFile DescribeUpload(const Bag& request) {
  return {.name = request.GetString("str_file_name"),
          .sender = Util::Contact::GetSelfUin(),
          .groupUin = GroupOf(request),
          .folder = request.GetString("str_parent_folder_id"),
          .busId = request.GetDWord("uint32_bus_id"),
          .id = GroupSpace::NewId(),
          .size = request.GetUInt64("uint64_file_size"),
          .hashes = {request.GetBytes("bytes_md5"), request.GetBytes("bytes_sha"),
                     request.GetBytes("bytes_sha3")}};
}

// An empty file is refused, as is a hash of the wrong length: MD5 has 16 bytes and SHA-1 has 20.
bool IsWellFormed(const SharedFile& file) {
  return !file.name.IsEmpty() && !file.folder.IsEmpty() && file.size > 0 &&
         (file.busId == kStandardBus || file.busId == kUpgradedBus) &&
         file.hashes.md5.size() == kMd5Bytes && file.hashes.sha1.size() == kSha1Bytes;
}

// The uploader may, and whoever ranks above the uploader.
bool MayDelete(const SharedFile& file) {
  const DWORD self = Util::Contact::GetSelfUin();
  // The file was found through GroupOf, which gives 0 for a group that the user is not in, so the
  // group is expected to be there.
  const Group& group = *The<Groups>().Find(file.groupUin);
  // A smaller role value means a higher rank. Equal ranks do not suffice, so one plain member
  // cannot delete another's file.
  return file.sender == self || group.RoleOf(self) < group.RoleOf(file.sender);
}

// The uploaded size equals the full size because a file is listed only after its bytes are
// complete.
Bag ListItem(const SharedFile& file) {
  return Bag::Create().Set("file_info", Bag::Create()
                                            .Set("str_file_id", file.FileId())
                                            .Set("str_file_name", file.name)
                                            .Set("uint64_file_size", file.size)
                                            .Set("uint64_uploaded_size", file.size)
                                            .Set("uint32_bus_id", file.busId));
}

}  // namespace

GroupFileServer::GroupFileServer() {
  Serve(L"quorvex.im.vessa.cmd0x6d6.ReqBody", {{"upload_file", &GroupFileServer::Upload},
                                               {"resend_file", &GroupFileServer::Resend},
                                               {"download_file", &GroupFileServer::Download},
                                               {"delete_file", &GroupFileServer::Delete}});
  Serve(L"quorvex.im.vessa.cmd0x6d9.ReqBody", {{"feeds_info", &GroupFileServer::Announce}});
  Serve(L"quorvex.im.cs.cmd0x6ff.ReqBody", {{"file_list_info", &GroupFileServer::List}});
  // These two replies have no "_rsp" members, so they bypass Serve and do their own checks.
  The<Requests>().Serve(L"quorvex.im.cs.cmd0x383.ReqBody", AnnounceForward);
  The<Requests>().Serve(L"quorvex.im.cs.cmd0x391.ReqBody",
                        [this](const Bag& body) { return TellPrivilege(body); });
}

// An operation "x" answers the member "x_req" with "x_rsp".
void GroupFileServer::Serve(LPCWSTR message, std::map<std::string, Operation> operations) {
  The<Requests>().Serve(message, [this, operations](const Bag& body) {
    Bag replies = Bag::Create();
    // The map goes by name, so a body with both "delete_file_req" and "upload_file_req" has its
    // delete carried out first.
    for (const auto& [name, operation] : operations) {
      const Bag request = body.GetBag((name + "_req").c_str());
      // An operation that was not asked for gets no member in the reply.
      if (!request) continue;
      const Bag reply = Bag::Create();
      const bool admitted = GroupOf(request) != 0 && request.GetDWord("uint32_app_id") == kAppId;
      // The operation fills `reply` through a const reference: the handle is const, not the bag
      // behind it. The code is added afterwards, whatever the operation has set.
      const int code = admitted ? (this->*operation)(request, reply) : kBadRequest;
      replies.Set((name + "_rsp").c_str(), reply.Set("int32_ret_code", code));
    }
    return replies;
  });
}

GroupFileServer::Code GroupFileServer::Upload(const Bag& request, const Bag& reply) {
  const SharedFile file = DescribeUpload(request);
  if (!IsWellFormed(file)) return kBadRequest;
  if (!MayUpload(file.groupUin)) return kAdminsOnly;
  // The old file is only named here; removing it takes a delete request of its own.
  if (request.GetBool("bool_is_rewrite")) {
    reply.Set("str_delete_file_id", request.GetString("str_old_file_id"));
  }
  // Until the bytes arrive the space does not know the file, and Resend finds it here.
  m_promised[file.FileId()] = file;
  // The uploader proves itself with the file's SHA-1 here, whereas Resend makes a new secret the
  // proof.
  AllowUpload(file, file.hashes.sha1, reply);
  // When "bool_file_exist" is true the client need not send the bytes, as FileStore::Complete
  // accepts an upload whose contents are already held.
  reply.Set("str_file_id", file.FileId())
      .Set("uint32_bus_id", file.busId)
      .Set("str_server_dns", kFileServerName)
      .Set("bool_file_exist", The<FileStore>().Holds(file.hashes.sha1))
      .SetBytes("bytes_file_key", FileStore::NewSecret());
  return kOk;
}

// The bus id says nothing here: clients always name the standard one.
GroupFileServer::Code GroupFileServer::Resend(const Bag& request, const Bag& reply) {
  const CZQStringW id = request.GetString("str_file_id");
  // The space is asked first because its copy carries the order, time and random, which must
  // survive when the file is entered again.
  const SharedFile* file = The<GroupSpace>().Find(GroupOf(request), id);
  if (!file && m_promised.contains(id)) file = &m_promised[id];
  if (!file) return kNoSuchFile;
  if (request.GetBytes("bytes_sha") != file->hashes.sha1) return kBadRequest;
  // One secret serves twice: the client receives it as the file key and must return it as the
  // proof.
  const std::string fileKey = FileStore::NewSecret();
  AllowUpload(*file, fileKey, reply.SetBytes("bytes_file_key", fileKey));
  return kOk;
}

GroupFileServer::Code GroupFileServer::Download(const Bag& request, const Bag& reply) {
  const SharedFile* file = FileOf(GroupOf(request), request);
  if (!file) return kNoSuchFile;
  // The pass goes out as raw bytes. The client writes the key into the address as 32 hex digits,
  // which is the form AdmitDownload looks up.
  const auto pass = The<FileStore>().AllowDownload(file->hashes.sha1);
  reply.Set("str_download_ip", kFileServerIp)
      .SetUtf8("str_download_dns", kFileServerName)
      .SetBytes("bytes_download_url", pass.urlKey)
      .SetBytes("bytes_cookie_val", pass.cookie)
      .SetBytes("bytes_md5", file->hashes.md5)
      .SetBytes("bytes_sha", file->hashes.sha1)
      .SetBytes("bytes_sha3", file->hashes.head);
  return kOk;
}

GroupFileServer::Code GroupFileServer::Delete(const Bag& request, const Bag&) {
  const SharedFile* file = FileOf(GroupOf(request), request);
  if (!file) return kNoSuchFile;
  if (!MayDelete(*file)) return kNotPermitted;
  // `file` points into the space's own map and dangles after Remove, so the promise is dropped
  // first. If it stayed, Resend would still find the deleted file.
  m_promised.erase(file->FileId());
  The<GroupSpace>().Remove(*file);
  return kOk;
}

GroupFileServer::Code GroupFileServer::List(const Bag& request, const Bag& reply) {
  const DWORD pageSize = request.GetDWord("uint32_file_count");
  // With a page size of 0 the next index would never advance, and a client that pages to the end
  // would never get there.
  if (pageSize == 0) return kBadRequest;
  std::vector<SharedFile> files = The<GroupSpace>().Files(GroupOf(request));
  const CZQStringW folder = request.GetString("str_folder_id");
  std::erase_if(files, [&](const SharedFile& file) { return file.folder != folder; });

  // Counted after the filter, so the total and the indexes refer to this folder, not to the whole
  // group.
  const auto count = static_cast<DWORD>(files.size());
  const Array items = Array::Create();
  // With 45 files, a page size of 20 and a start of 40, five items are listed, the next index is
  // 45 and the end is reached. A start beyond the count gives an empty last page.
  DWORD next = request.GetDWord("uint32_start_index");
  while (next < count && items.Count() < pageSize) items.Append(ListItem(files[next++]));
  reply.Set("rpt_item_list", items)
      .Set("uint32_all_file_count", count)
      .Set("uint32_next_index", next)
      .Set("bool_is_end", next >= count);
  return kOk;
}

GroupFileServer::Code GroupFileServer::Announce(const Bag& request, const Bag&) {
  // A missing file does not stop the others from being announced; the code only reports that there
  // was one.
  Code code = kOk;
  for (const Bag& entry : request.GetArray("rpt_feeds_info_list").Bags()) {
    if (const SharedFile* file = FileOf(GroupOf(request), entry)) {
      The<GroupSpace>().Announce(*file, entry.GetDWord("uint32_msg_random"));
    } else {
      code = kNoSuchFile;
    }
  }
  return code;
}

Bag GroupFileServer::AnnounceForward(const Bag& body) {
  const Bag feed = body.GetBag("msg_feed_msg_v2_req_body");
  // The path may have several components, such as "/104/f12", since Find looks only at the last.
  // The bus is still compared with the feed's own member.
  const SharedFile* file = FileOf(GroupOf(body, "uint64_groupcode"), feed, "str_file_path1");
  if (file) The<GroupSpace>().Announce(*file, feed.GetDWord("uint32_msg_random1"));
  return Bag::Create().Set("int32_ret_code", int{file ? kOk : kNoSuchFile});
}

Bag GroupFileServer::TellPrivilege(const Bag& body) const {
  // Only the first group asked about is answered.
  const Bag question = body.GetArray("rpt_msg_stzreqgroupinfo").BagAt(0);
  const DWORD groupUin = GroupOf(question);
  if (groupUin == 0) return Bag::Create().Set("uint32_result", DWORD{1});
  const DWORD flags = MayUpload(groupUin) ? 0 : kUploadsForbidden;
  const Bag answer =
      Bag::Create()
          .Set("uint64_group_code", question.GetUInt64("uint64_group_code"))
          .Set("msg_stgroupinfo", Bag::Create().Set("uint32_app_privilege_flag", flags));
  return Bag::Create()
      .Set("uint32_result", DWORD{0})
      .Set("rpt_msg_stzrspgroupinfo", Array::Create().Append(answer));
}

// The restriction touches plain members only; any other role may upload to a group in
// `adminsOnly`.
bool GroupFileServer::MayUpload(DWORD groupUin) const {
  return !adminsOnly.contains(groupUin) || Util::Group::GetSelfRole(groupUin) != GroupRole::Member;
}

void GroupFileServer::AllowUpload(const SharedFile& file, const std::string& proof,
                                  const Bag& reply) {
  // The file is captured by value because the bytes arrive after this call, when the caller's
  // reference may be gone.
  const auto enter = [file] { The<GroupSpace>().Enter(file); };
  reply.Set("str_upload_ip", kFileServerIp)
      .SetBytes("bytes_check_key",
                The<FileStore>().AllowUpload(file.hashes.sha1, file.size, proof, enter));
}

}  // namespace devhost
