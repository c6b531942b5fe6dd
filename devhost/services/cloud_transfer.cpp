/*
 * Answers cloud transfer requests in two stages: the call returns an HRESULT at once, and the
 * outcome follows as an event posted to the loop. Saving a group file looks it up in the group
 * space and records a copy under a new name and id; preview types travel as a list nested in the
 * event. Failure notices are only filled in or recorded, with no event.
 */
#include "devhost/services/cloud_transfer.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "host/groups.h"

namespace devhost {
namespace {

// S_OK promises an answer, even when the code in it is a refusal.
HRESULT Answer(DWORD subCommand, CloudTransfer::Code code, const Bag& event) {
  event.Set("uint32_sub_cmd", subCommand).Set("uint32_return_code", code);
  The<Loop>().Post([event] { The<Core>().Notify(&INubiletTransferFileEvent::OnEvent, event); });
  return S_OK;
}

}  // namespace

STDMETHODIMP CloudTransfer::SaveGroupFile(DWORD groupCode, DWORD, DWORD busId, LPCWSTR fileId,
                                          uint64_t fileSize, LPCWSTR fileName, IZQData* context) {
  if (Fails("cloudtransfer.save")) return E_FAIL;
  // Cloned so that the answer's fields don't land in the caller's own context, whose values still
  // come back with the event.
  const Bag event = Bag(context).Clone();
  if (Fails("cloudtransfer.answer")) return Answer(kSaveGroupFileSubCmd, kServerBusy, event);
  const SharedFile* file =
      The<GroupSpace>().Find(Util::Group::GetUinByCode(groupCode), CZQStringW(fileId));
  // The id alone is not enough: a known file asked for with a different size is answered with
  // 1020.
  if (!file || file->busId != busId || file->size != fileSize) {
    return Answer(kSaveGroupFileSubCmd, kNoSuchFile, event);
  }
  SharedFile& copy = saved.emplace_back(*file);
  copy.name = fileName;
  copy.id = GroupSpace::NewId();
  return Answer(kSaveGroupFileSubCmd, kOk, event.Set("str_file_id", copy.id));
}

STDMETHODIMP CloudTransfer::RequestPreviewType(LPCWSTR appId) {
  if (CZQStringW(appId).IsEmpty()) return E_INVALIDARG;
  // Counted before the refusal below, so refused requests are included.
  ++previewTypeRequests;
  if (Fails("cloudtransfer.answer")) return Answer(kPreviewTypeSubCmd, kServerBusy, Bag::Create());
  const Array types = Array::Create();
  for (const CZQStringW& type : previewTypes) {
    types.Append(Bag::Create().Set("str_preview_type_name", type));
  }
  const Bag body = Bag::Create().Set("rpt_msg_preview_type_info", types);
  return Answer(kPreviewTypeSubCmd, kOk, Bag::Create().Set("msg_get_preview_type_rsp_body", body));
}

STDMETHODIMP CloudTransfer::FillFailureNotice(int code, LPCWSTR fileName, uint64_t fileSize,
                                              IZQData* notice) {
  Bag(notice).Set("nCode", code).Set("strFileName", fileName).Set("u64FileSize", fileSize);
  return notice ? S_OK : E_POINTER;
}

STDMETHODIMP CloudTransfer::ShowFailureNotice(DWORD, ChatType, IZQData* notice) {
  if (!Bag(notice).Has("nCode")) return E_INVALIDARG;
  failureNotices.emplace_back(notice);
  return S_OK;
}

}  // namespace devhost
