// The group-file service, as it answers the requests about a group's file space.
#pragma once

#include <set>

#include "devhost/services/transfer/group_space.h"

namespace devhost {

class HOST_API GroupFileServer : public Service<> {
 public:
  // "int32_ret_code".
  enum Code {
    kOk = 0,
    kBadRequest = -15,
    kNoSuchFile = -103,
    kAdminsOnly = -119,
    kNotPermitted = -121,
  };

  GroupFileServer();

  // The groups in which a plain member may not upload.
  std::set<DWORD> adminsOnly;

 private:
  // Each takes its member of a request's body, and fills that of the reply.
  Code Upload(const Bag& request, const Bag& reply);
  Code Resend(const Bag& request, const Bag& reply);
  Code Download(const Bag& request, const Bag& reply);
  Code Delete(const Bag& request, const Bag& reply);
  Code List(const Bag& request, const Bag& reply);
  Code Announce(const Bag& request, const Bag& reply);

  using Operation = Code (GroupFileServer::*)(const Bag&, const Bag&);
  void Serve(LPCWSTR message, std::map<std::string, Operation> operations);

  static Bag AnnounceForward(const Bag& body);
  Bag TellPrivilege(const Bag& body) const;

  bool MayUpload(DWORD groupUin) const;
  void AllowUpload(const SharedFile& file, const std::string& proof, const Bag& reply);

  // The files that were given an id, by their FileId(). They enter the space when their bytes do.
  std::map<CZQStringW, SharedFile> m_promised;
};

}  // namespace devhost
