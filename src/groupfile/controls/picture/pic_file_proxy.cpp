#include "groupfile/controls/picture/pic_file_proxy.h"

#include "frame/hostsdk/log.h"
#include "host/account.h"
#include "host/file_system.h"

STDMETHODIMP CGroupPicFileCtrlProxy::Create(IYKElement* pParent, IZQData* pParam) {
  if (!pParam) {
    LogError(L"%s | NULL = pParam", L"%s", L"CGroupPicFileCtrlProxy::Create");
    return E_FAIL;
  }
  if (const HRESULT hr = CreateInner(pParent, pParam); FAILED(hr)) return hr;
  return NoThrow([&] {
    ParseCreateParam(pParam);
    InitSinks();
    SetName(L"GroupFileUploadTaskCtrl");
  });
}

STDMETHODIMP CGroupPicFileCtrlProxy::CancelTask(UINT_PTR) {
  Util::GroupShare::CancelTask(m_dwGroupId, m_dwTaskId);
  return S_OK;
}

void CGroupPicFileCtrlProxy::ParseCreateParam(const Bag& param) {
  m_pDataMsg = param.GetBag("DataMsg");
  m_nTaskState = param.GetEnum<TaskState>("nStatus");
  m_strFileLocalPath = param.GetString("strFinalFile");
  m_strFileLocalPath = PureLocalPath();
  m_strFileName = param.GetString("strFileName");
  m_u64FileSize = param.GetUInt64("u64FileSize");
  m_dwGroupId = param.GetDWord("dwGroupId");
  m_dwSenderUin = param.GetDWord("dwSenderUin");
  m_bSelfSent = m_dwSenderUin == Util::Contact::GetSelfUin();
  m_dwTime = param.GetDWord("dwTime");
  m_dwRandom = param.GetDWord("dwRandom");
  m_dwJobId = param.GetDWord("jobId");
  m_n64LocalFileTime = param.GetInt64("u64LastModifyTime");
  m_strFileRemotePath = param.GetString("strRemotePath");
  m_bIsInCombineMsg = param.GetBool("bIsInCombineMsg");
  m_bIsUploadTmpCtrl = param.GetBool("bIsUploadTmpCtrl");
  m_strFolder = L"/";

  if (m_bIsUploadTmpCtrl) {
    ParseUploadParam(param);
  } else {
    ParseSharedFileParam(param);
  }
}

void CGroupPicFileCtrlProxy::ParseUploadParam(const Bag& param) {
  m_bIsUploadNotComplete = true;
  m_dwTaskId = param.GetDWord("taskId");
  AdoptUploadedPath();
  const auto event = param.GetEnum<GroupShareEventType>("eventType");
  if (event == GroupShareEventType::ForwardComplete && LocalFileExists()) SaveFileRecord(false);
}

void CGroupPicFileCtrlProxy::ParseSharedFileParam(const Bag& param) {
  SplitRemotePathName();
  const CZQStringW filePath = param.GetUtf8("bytes_file_path");
  if (const int slash = filePath.ReverseFind(L'/'); slash >= 0) {
    m_strFolder = filePath.Left(slash + 1);
  }
  if (!filePath.IsEmpty()) m_strFileRemotePath = CZQStringW::Format(L"/%u/%s", m_dwBizId, filePath);
}

// The stored record must lie under the path that the file's message will have.
void CGroupPicFileCtrlProxy::AdoptUploadedPath() {
  SplitRemotePathName();
  m_strFileRemotePath = NormaliseRemotePath(m_strFileRemotePath);
}

void CGroupPicFileCtrlProxy::InitSinks() {
  using Self = CGroupPicFileCtrlProxy;
  m_groupShareSink.Bind<&IGroupShareExt::OnGroupShareEvent>(this, &Self::OnRevokeResult);
  m_groupShareSink.Bind<&IGroupShareExt::OnGroupTaskCtrlEvent>(this, &Self::OnGroupTaskCtrlEvent);
  m_groupShareSink.Register();
  if (m_bIsUploadTmpCtrl) m_revoke.ListenForMsgPack();
}

RevokeSubject CGroupPicFileCtrlProxy::DescribeForRevoke() const {
  return RevokeSubjectOf(*this, m_pDataMsg);
}

void CGroupPicFileCtrlProxy::OnMsgPackReady(DWORD msgTime) {
  m_dwTime = msgTime;
  m_bMsgPackReady = true;
}

HRESULT CGroupPicFileCtrlProxy::OnRevokeResult(DWORD dwGroupUin, IZQData* pData) {
  return m_revoke.OnGroupShareEvent(dwGroupUin, pData);
}
