// The host's picture objects: each gets a proxy, which carries out its commands.
#include "atl/module.h"
#include "frame/hostsdk/log.h"
#include "groupfile/controls/helper/task_ctrl_helper.h"
#include "host/plugin_classes.h"

namespace {

constexpr wchar_t kTag[] = L"GroupRichPicFile";

}  // namespace

HRESULT CTaskCtrlHelper::OnOleObjCreate(RichPictureKind kind, DWORD jobId, UINT_PTR, UINT_PTR,
                                        IZQData* pData) {
  if (kind != RichPictureKind::GroupFile) return S_FALSE;
  if (!pData) return E_INVALIDARG;
  const auto proxy = ATL::CAtlDllModule::Create<IGroupFileTaskCtrl>(CLSID_CGroupPicFileCtrlProxy);
  if (!proxy) {
    LogInfo(kTag, L"OnRichPicFileOleObjCreate, pFileTaskCtrl is null");
    return E_FAIL;
  }
  proxy->Create(nullptr, pData);

  const Bag picture = pData;
  const bool isUpload = picture.GetBool("bIsUploadTmpCtrl");
  const DWORD dwGroupId = picture.GetDWord("dwGroupId");
  const CZQStringW remotePath = isUpload ? CZQStringW() : picture.GetString("strRemotePath");
  m_records.SetJob(jobId, {.dwGroupId = dwGroupId,
                           .bIsInCombineMsg = picture.GetBool("bIsInCombineMsg"),
                           .strRemotePath = remotePath,
                           .control = proxy});
  if (!isUpload) return GetNowDownloadTaskCtrlPtr(proxy, remotePath, dwGroupId);
  AttachToTask({.dwGroupId = dwGroupId, .dwTaskId = picture.GetDWord("taskId"), .control = proxy});
  return S_OK;
}

HRESULT CTaskCtrlHelper::OnOleObjDelete(RichPictureKind kind, DWORD jobId) {
  if (kind != RichPictureKind::GroupFile) return S_FALSE;
  m_records.RemoveCombinedJob(jobId);
  return S_OK;
}

HRESULT CTaskCtrlHelper::OnOleObjUpdate(RichPictureKind kind) {
  return kind == RichPictureKind::GroupFile ? S_OK : S_FALSE;
}

HRESULT CTaskCtrlHelper::OnCmd(RichPictureKind kind, DWORD jobId, PictureAction action,
                               IZQData* pData) {
  if (kind != RichPictureKind::GroupFile) return S_FALSE;
  const auto proxy = Query<IGroupPicFileTaskCtrl>(m_records.FindJobCtrl(jobId));
  if (!proxy) {
    LogInfo(kTag, L"OnRichPicFileCmd, cannot find picfile ctrl by jobid, cmd[%u], jobid[%u]",
            action, jobId);
    return E_FAIL;
  }
  proxy->DoAction(action, pData);
  return S_OK;
}
