/*
 * Decides whether a group file can be previewed online, starts the preview and follows it until
 * the host reports it shown or failed. It also asks the host how to open a document:
 * RequestOpenDocxType sends the question, and the answer comes later to OnOpenDocxTypeExt, which
 * opens the local copy or goes on to OnlinePreviewFile. A busy flag, raised at the start and
 * lowered by OnPreviewEvent, makes MayStart hold back a second preview. Both event handlers
 * compare cookies, so answers to other requests are ignored.
 */
#include "groupfile/controls/file/online_preview.h"

#include "frame/hostsdk/groupshare/group_share_helpers.h"
#include "frame/hostsdk/log.h"
#include "groupfile/controls/shared/group_file_actions.h"
#include "host/file_system.h"

namespace {

constexpr wchar_t kLogTag[] = L"OnlinePreview";
constexpr wchar_t kPreviewFileName[] = L"CGroupFileTaskCtrl::OnlinePreviewFile";

// A user who opens the document again after this long gets a new preview, not a plea to wait.
constexpr DWORD kPatienceSeconds = 3;

// False without a service, and also when the call leaves the answer untouched.
bool IsOnlinePreviewName(IOnlinePreviewService* service, const CZQStringW& fileName) {
  BOOL accepted = FALSE;
  if (service) service->AcceptsName(fileName, &accepted);
  return accepted;
}

}  // namespace

// m_file is a reference, so the caller's object has to outlive this one, and later changes to it
// are seen here. The open-type sink is registered from the start; the preview sink is merely
// bound, and OnlinePreviewFile registers it.
OnlinePreview::OnlinePreview(IYKFrame* ctrl, const GroupFileInfo& file)
    : m_ctrl(ctrl), m_file(file) {
  m_previewSink.Bind<&IOnlinePreviewExt::OnPreviewEvent>(this, &OnlinePreview::OnPreviewEvent);
  m_openTypeSink.Bind<&IOpenDocxTypeExt::OnOpenDocxTypeExt>(this,
                                                            &OnlinePreview::OnOpenDocxTypeExt);
  m_openTypeSink.Register();
}

bool OnlinePreview::CanPreviewOnline() const {
  const auto service = GetHostService<IOnlinePreviewService>();
  if (!service) return false;
  const bool local = m_file.LocalFileExists();
  BOOL enabled = FALSE;
  BOOL typeAccepted = FALSE;
  service->IsPreviewEnabled(&enabled, local, m_file.m_strFileName);
  service->AcceptsType(&typeAccepted, m_file.m_strFileName);
  // A file of exactly the limit is already refused. For a file that passes, a local copy settles
  // the matter without the remote question below.
  if (!enabled || !typeAccepted || !IsOnlinePreviewName(service, m_file.m_strFileName) ||
      m_file.m_u64FileSize >= service->GetSizeLimit()) {
    return false;
  }
  if (local) return true;
  // A call that succeeds without touching this counts as yes, a failed call as no.
  BOOL possible = TRUE;
  return SUCCEEDED(service->CanPreviewRemote(DocOrigin::GroupFile, DescribeFile(), &possible)) &&
         possible;
}

Bag OnlinePreview::DescribeFile(LPCWSTR caller) const {
  Bag file = Bag::Create()
                 .Set("dwGroupUin", m_file.m_dwGroupId)
                 .Set("bsFileName", Util::FS::GetFileName(m_file.m_strFileName))
                 .Set("bsLocalFilePath", m_file.PureLocalPath());
  // dwBizID and bsFileID go in together or not at all. CanPreviewOnline passes no caller, so its
  // misses stay out of the log.
  if (const auto path = GetBiz(m_file, L"CGroupFileUploadTaskCtrl")) {
    file.Set("dwBizID", path->busId).Set("bsFileID", path->fileId);
  } else if (caller) {
    LogInfo(kLogTag, L"[%s] GetBiz err , m_strFileRemotePath[%s]", caller,
            m_file.m_strFileRemotePath);
  }
  return file;
}

// The use is reported before the checks, so a refused attempt counts too.
void OnlinePreview::OnlinePreviewFile(bool bFromOpenKind) {
  ReportExposure(PreviewExposure::LinkUsed);
  if (!MayStart(bFromOpenKind)) return;
  const auto service = GetHostService<IOnlinePreviewService>();
  if (!service) return;
  LogInfo(kLogTag,
          L"[%s] m_strFileLocalPath[%s],m_strFileName[%s],m_dwGroupId[%u],m_strFileRemotePath[%s]",
          kPreviewFileName, m_file.m_strFileLocalPath, m_file.m_strFileName, m_file.m_dwGroupId,
          m_file.m_strFileRemotePath);

  // Registered at the first preview and then kept; if that fails, the next preview tries again.
  if (!m_bPreviewSinkRegistered) m_bPreviewSinkRegistered = m_previewSink.Register();
  // Busy only while an event can come to end it.
  m_bOnlinePreviewBusy = m_bPreviewSinkRegistered;
  const HRESULT hr =
      service->StartPreview(DocOrigin::GroupFile, MakeRequest(bFromOpenKind), &m_dwPreviewCookie);
  // Without this, a failed start would leave the flag up and MayStart would go on refusing.
  if (FAILED(hr)) m_bOnlinePreviewBusy = false;
}

bool OnlinePreview::IsOnlinePreviewProcessing() const {
  if (m_bOnlinePreviewBusy) return true;
  BOOL preparing = FALSE;
  if (const auto service = GetHostService<IOnlinePreviewService>()) {
    service->IsPreparing(DocOrigin::GroupFile,
                         DescribeFile(L"CGroupFileTaskCtrl::IsOnlinePreviewProcessing"),
                         &preparing);
  }
  return preparing;
}

// Where it may not, the user is asked to wait.
bool OnlinePreview::MayStart(bool bFromOpenKind) {
  if (!IsOnlinePreviewProcessing()) return true;
  // Both times are set by OnOpenDocxTypeExt before it gets here. With a first choice at 100, one
  // at 102 gives 2 and is told to wait, one at 103 gives 3 and still waits, and one at 104 gives 4
  // and goes through.
  const DWORD waited = m_dwLastOpenKindTime - m_dwFirstOpenKindTime;
  if (bFromOpenKind && waited > kPatienceSeconds) {
    LogInfo(L"abcd", L"不要显示小蓝条(%u,%u,%d)", m_dwLastOpenKindTime, m_dwFirstOpenKindTime,
            waited);
    // The next wait is counted from this choice; otherwise each later one would pass at once.
    m_dwFirstOpenKindTime = m_dwLastOpenKindTime;
    return true;
  }
  LogInfo(kLogTag, L"[%s] IsOnlinePreviewProcessing == true,return", kPreviewFileName);
  WriteGroupFileChatTip(m_file.m_dwGroupId,
                        CZQStringW::FormatLoaded(LoadText(L"IDS_OPEN_TYPE_DOING"),
                                                 Util::FS::GetFileName(m_file.m_strFileName)));
  return false;
}

// The first two flags mark a preview that came from the open-type choice. OnPreviewEvent reads
// bWriteGrayTip2AmboWhenFail back to decide whether a failure gets a tip.
Bag OnlinePreview::MakeRequest(bool bFromOpenKind) const {
  Bag request = DescribeFile(kPreviewFileName)
                    .Set("bWriteGrayTip2AmboWhenFail", bFromOpenKind)
                    .Set("bCallFromOpenKind", bFromOpenKind)
                    .Set("bsRemotePath", m_file.m_strFileRemotePath)
                    .Set("dwFileSize", m_file.m_u64FileSize);
  if (!bFromOpenKind) {
    request.Set("bUseQuorvexDocsWebkit", true).Set("nQuorvexDocSource", m_nDocSource);
  }
  if (m_file.m_bSelfSent) request.Set("bHideDownload", true);
  return request;
}

void OnlinePreview::OnPreviewEvent(DWORD cookie, PreviewEvent event, const Bag& data,
                                   BOOL* handled) {
  if (cookie != m_dwPreviewCookie) return;
  LogInfo(kLogTag, L"[%s] OnPreviewEvent eEvent:%d", L"CGroupFileTaskCtrl::OnPreviewEvent", event);
  // Lowered before the returns below, so a failure frees the flag even when no tip is shown. Other
  // events leave the preview busy.
  if (event == PreviewEvent::Shown || event == PreviewEvent::Failed) m_bOnlinePreviewBusy = false;
  if (event != PreviewEvent::Failed) return;
  if (!data.GetBag("dataOrig").GetBool("bWriteGrayTip2AmboWhenFail")) return;

  const auto service = GetHostService<IDocxOpenTypeService>();
  if (!service) return;
  service->ShowFailureTip(m_file.m_dwGroupId, ChatType::Group, m_file.m_strFileLocalPath,
                          data.GetInt("nRetCode"));
  // Set after the tip has been asked for; on the earlier returns the caller's value stays as it
  // was.
  if (handled) *handled = TRUE;
}

void OnlinePreview::ReportExposure(PreviewExposure what) const {
  if (const auto service = GetHostService<IOnlinePreviewService>()) {
    service->ReportExposure(DocOrigin::GroupFile, what, m_file.LocalFileExists(), 0);
  }
}

// The name is taken from the local path, not from m_strFileName, so a file without a local path is
// refused before the host is asked. Whether the file still exists is not checked here; OpenLocally
// does that.
bool OnlinePreview::CanOpenDocxByType() const {
  const CZQStringW fileName = Util::FS::GetFileName(m_file.m_strFileLocalPath);
  return !fileName.IsEmpty() &&
         IsOnlinePreviewName(GetHostService<IOnlinePreviewService>(), fileName) &&
         Util::Misc::IsDocxOpenTypeEnable(ChatType::Group);
}

bool OnlinePreview::RequestOpenDocxType(bool bFromMenu) {
  const auto service = GetHostService<IDocxOpenTypeService>();
  if (!service) return false;
  const Bag request = Bag::Create()
                          .Set("dwChatFrameID", m_file.m_dwGroupId)
                          .Set("filePath", m_file.m_strFileLocalPath)
                          .Set("toUin", m_file.GroupCode());
  // Cleared so that a late answer to an earlier request no longer matches while this one is made.
  // Success means that the question was taken, not that a choice has been made.
  m_dwOpenDocxTypeReqId = 0;
  return SUCCEEDED(
      service->RequestOpenType(DocOrigin::GroupFile, request, &m_dwOpenDocxTypeReqId, bFromMenu));
}

void OnlinePreview::OnOpenDocxTypeExt(DWORD cookie, DocxOpenType type) {
  if (cookie != m_dwOpenDocxTypeReqId) return;
  // Keeps the control alive until the handler returns, even if opening the file makes others let
  // go of it.
  const CComPtr<IYKFrame> hold = m_ctrl;
  if (type == DocxOpenType::Local) {
    OpenLocally();
  } else if (type == DocxOpenType::Online) {
    m_dwLastOpenKindTime = static_cast<DWORD>(Util::Time::GetRegulatedTime());
    // Zero stands for no choice so far, so the first choice sets both times and its wait is 0.
    if (m_dwFirstOpenKindTime == 0) m_dwFirstOpenKindTime = m_dwLastOpenKindTime;
    OnlinePreviewFile(true);
  }
}

// The opening is reported even when the file turns out to be gone and the user gets a notice
// instead.
void OnlinePreview::OpenLocally() const {
  ReportOpen(m_file);
  if (m_file.LocalFileExists()) {
    Util::Misc::QuicExec(m_file.PureLocalPath(), FALSE);
  } else {
    ShowFileNotice(m_ctrl, L"GroupFileShareDown_FileIsNotExist");
  }
}
