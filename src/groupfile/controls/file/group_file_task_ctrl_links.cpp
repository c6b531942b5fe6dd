// Which links the control shows, and what they say.
#include "groupfile/controls/file/group_file_task_ctrl.h"
#include "host/file_system.h"

// Sets the texts and the visibility of the card's links. The main and the second link have one
// pair of texts for a file at rest and one for a transfer, and m_bTransferLinksShown records which
// pair is up. The other links follow from the document entries and from where the message is
// shown. A text does not decide what its click does, so a change here needs its counterpart in
// OnMainButtonClick and OnSecondButtonClick.
void CGroupFileTaskCtrl::LayoutFileNameText() const {
  m_card.ShowName(m_bLocalFileExist ? Util::FS::GetFileName(m_strFileLocalPath) : m_strFileName);
}

void CGroupFileTaskCtrl::UpdateFileAreaCursor() {
  m_bFileAreaClickable = m_bLocalFileExist;
  m_card.SetInfoCursor(m_bFileAreaClickable ? L"hand" : L"arrow");
}

void CGroupFileTaskCtrl::ShowFileLinks() {
  m_bTransferLinksShown = false;
  m_card.ResetBar();
  if (IsFileAvailable()) {
    ShowLink(m_card.m_spMainLink, L"GroupFileShareDown_DownloadOpen");
    ShowLink(m_card.m_spSecondLink, L"GroupFileShareDown_DownloadOpenDir");
  } else {
    ShowLink(m_card.m_spMainLink, L"GroupFileShare_Download");
    ShowLink(m_card.m_spSecondLink, L"GroupFileShareDown_DownloadSaveAs");
  }
}

void CGroupFileTaskCtrl::ShowContinueLink() const {
  ShowLink(m_card.m_spMainLink, L"GroupFileShare_Continue");
}

void CGroupFileTaskCtrl::ShowPauseCancelLinks() {
  m_bTransferLinksShown = true;
  // In a combined message a transfer can be cancelled but not paused.
  if (m_bIsInCombineMsg) {
    SetShown(m_card.m_spMainLink, false);
  } else {
    ShowLink(m_card.m_spMainLink, L"GroupFileShare_Pause");
  }
  ShowLink(m_card.m_spSecondLink, L"GroupFileShareDown_DownloadCancel");
}

void CGroupFileTaskCtrl::ShowActionLinks() {
  if (m_bIsInCombineMsg || IsInViewerFrame()) {
    HideActionLinks();
    // Has to follow HideActionLinks, which clears both the button and the flag. In the viewer the
    // button stays hidden, but a local copy still allows the context menu.
    SetShown(m_card.m_spMoreButton, m_bIsInCombineMsg && m_bLocalFileExist);
    m_bLinksShown = m_bLocalFileExist;
    return;
  }
  ShowDocLinks(GetDocEntryKinds());
  SetShown(m_card.m_spForwardLink, true);
  SetShown(m_card.m_spMoreButton, true);
  m_bLinksShown = true;
}

void CGroupFileTaskCtrl::ShowDocLinks(const DocEntryKinds& kinds) const {
  using enum DocEntryKind;
  SetShown(m_card.m_spOnlinePreviewLink, kinds.link == OnlinePreview);
  // With no document link chosen, the plain preview is offered for a file that is not on the disk
  // yet.
  if (kinds.link != OnlinePreview && kinds.link != OnlineEdit && kinds.link != Discuss) {
    SetShown(m_card.m_spPreviewLink, !m_bLocalFileExist);
    return;
  }
  SetShown(m_card.m_spOnlineEditLink, kinds.link == OnlineEdit);
  SetShown(m_card.m_spDocDiscussLink, kinds.link == Discuss);
  if (kinds.link != Discuss) {
    SetShown(m_card.m_spPreviewLink, false);
  } else if (!m_bLocalFileExist) {
    // Next to the discussion link the preview gives way when the menu already offers online
    // editing.
    SetShown(m_card.m_spPreviewLink, kinds.menu != OnlineEdit);
  }
}

// All but the main and the second link.
void CGroupFileTaskCtrl::HideActionLinks() {
  for (IYKLabel* link :
       {m_card.m_spForwardLink, m_card.m_spOnlineEditLink, m_card.m_spOnlinePreviewLink,
        m_card.m_spPreviewLink, m_card.m_spDocDiscussLink}) {
    SetShown(link, false);
  }
  SetShown(m_card.m_spMoreButton, false);
  m_bLinksShown = false;
}
