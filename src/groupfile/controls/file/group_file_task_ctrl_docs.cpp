// The ways from a group file to an online document, and the tips that advertise them.
#include "frame/hostsdk/log.h"
#include "groupfile/controls/file/group_file_task_ctrl.h"

// Decides which online document entries a file gets and starts what they lead to. GetDocEntryKinds
// collects what the preview, the conversion check and the discussion service allow, and lets one
// service choose an entry for the card and one for the menu. The click handlers then preview, open
// or import the file. Messages from the host view keep the tips and the exposure reports in step
// with what is visible.
CGroupFileTaskCtrl::DocEntryKinds CGroupFileTaskCtrl::GetDocEntryKinds() const {
  DocEntryKinds kinds;
  const auto service = GetHostService<IDocEntryService>();
  if (!service) return kinds;
  const bool bPreview = m_preview.CanPreviewOnline();
  const bool bConvert = Util::Misc::CanShowTransToTumbraDocxMenu(LowerCaseSuffixOf(*this)) &&
                        IsTransToTumbraDocxSupportedFileType(*this);
  // Without a preview link on the card the file is passed as local, whether or not there is a
  // copy.
  const bool bLocal = m_bLocalFileExist || !m_card.m_spPreviewLink;
  service->ChooseEntries(bPreview, bConvert, IsDocDiscussSupported(), bLocal, &kinds.link,
                         &kinds.menu);
  return kinds;
}

bool CGroupFileTaskCtrl::IsDocDiscussSupported() const {
  const auto service = GetHostService<IDocEntryService>();
  BOOL enabled = FALSE;
  BOOL supported = FALSE;
  if (service) service->IsDiscussEnabled(&enabled);
  // enabled can be TRUE only if the service was there to set it, so the pointer needs no second
  // test.
  if (enabled == TRUE) service->CanDiscussFile(m_strFileName, m_bLocalFileExist, &supported);
  return supported;
}

bool CGroupFileTaskCtrl::CanOpenDocxByType() const {
  return m_bLocalFileExist && m_preview.CanOpenDocxByType();
}

bool CGroupFileTaskCtrl::TryOpenInDocViewer() {
  // False tells OpenFile to open the file in the ordinary way.
  return CanOpenDocxByType() && m_preview.RequestOpenDocxType(false);
}

void CGroupFileTaskCtrl::OpenWith() { m_preview.RequestOpenDocxType(true); }

void CGroupFileTaskCtrl::OnlinePreviewFile() { m_preview.OnlinePreviewFile(false); }

void CGroupFileTaskCtrl::OnFileTransToTumbraDocx() {
  const DocxTipKind tip = m_tips.OnLinkUsed();
  LogInfo(DocImport::kLogTag,
          L"CGroupFileUploadTaskCtrl::OnFileTransToTumbraDocx dwGroupID[%u] strFileName[%s] "
          L"strFileRemotePath[%s]",
          m_dwGroupId, m_strFileName, m_strFileRemotePath);
  // A second click during an import starts nothing, though the tip has already been told of it.
  if (!m_editImport.IsDocFileImporting()) m_editImport.Start(CalcDocSource(m_nSource, this), tip);
}

void CGroupFileTaskCtrl::OnDocDiscuss() {
  m_tips.CloseTips();
  // The running import is tested first, so that no question is asked in vain.
  if (m_discussImport.IsDocFileImporting() || !ConfirmContinueDiscuss(GetChatViewFrame())) return;
  m_discussImport.Start(CalcDocSource(m_nSource, this));
}

void CGroupFileTaskCtrl::ShowGuideTips() { m_tips.ShowGuideTips(LowerCaseSuffixOf(*this)); }

void CGroupFileTaskCtrl::OnHostViewMessage(IYKElement* source, YKMessage* message, LPARAM hidden) {
  if (!message) return;
  if (message->id == YKMessageId::Resized) m_tips.PositionGuideTip();
  if (message->id != YKMessageId::HiddenChanged) return;

  ShowGuideTips();
  if (hidden) return;
  // The preview is reported only for the host view's own message, the edit link below for a
  // message from any source.
  if (source == m_spHostView && IsShown(m_card.m_spOnlinePreviewLink)) {
    m_preview.ReportExposure(PreviewExposure::LinkShown);
  }
  if (IsShown(m_card.m_spOnlineEditLink)) m_scenes.ReportScene(DocScene::EditLinkShown);
}
