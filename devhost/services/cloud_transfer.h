// The cloud drive's transfer service. The fault "cloudtransfer.answer" makes the server refuse.
#pragma once

#include "devhost/services/transfer/group_space.h"
#include "host/file_actions.h"

namespace devhost {

class HOST_API CloudTransfer : public Service<ICirrumTransferService> {
 public:
  // "uint32_return_code".
  enum Code : DWORD { kOk = 0, kNoSuchFile = 1020, kServerBusy = 1024 };

  // The group files that the drive has taken over, under their new names and ids.
  std::vector<SharedFile> saved;
  // {"nCode", "strFileName", "u64FileSize"} of each failure that was shown.
  std::vector<Bag> failureNotices;

  std::vector<CZQStringW> previewTypes = {L"PDF", L"DOC", L"DOCX", L"XLSX", L"TXT"};
  size_t previewTypeRequests = 0;

  STDMETHODIMP SaveGroupFile(DWORD groupCode, DWORD, DWORD busId, LPCWSTR fileId, uint64_t fileSize,
                             LPCWSTR fileName, IZQData* context) override;
  STDMETHODIMP RequestPreviewType(LPCWSTR appId) override;
  STDMETHODIMP FillFailureNotice(int code, LPCWSTR fileName, uint64_t fileSize,
                                 IZQData* notice) override;
  STDMETHODIMP ShowFailureNotice(DWORD, ChatType, IZQData* notice) override;
};

}  // namespace devhost
