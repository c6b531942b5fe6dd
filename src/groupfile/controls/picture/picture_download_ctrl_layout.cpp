// The elements of the picture card: thumbnail and name above, a link to the group's files below.
#include "groupfile/controls/picture/picture_download_ctrl.h"

namespace {

constexpr int kWidth = 277;
constexpr int kHeight = 135;
constexpr int kCardHeight = 103;
constexpr int kSeparatorTop = 104;
constexpr POINT kLinkPosition = {8, 112};
constexpr int kLinkMaxWidth = 180;
constexpr int kThumbnailSize = 84;
constexpr int kPadding = 10;
constexpr SIZE kNameSize = {160, 85};
constexpr int kNameLines = 3;
constexpr DWORD kNameColor = 0xFF646464;

}  // namespace

void CGroupPictureDownloadTaskCtrl::CreateUI() {
  SetBackground(LoadTexture(L"sysres:RichObj\\richframe_bkg_no_spliter.ykt"));
  SetMargins({});
  BeginUpdate();
  SetSize(kWidth, kHeight);
  CreateFooter();
  CreateCard();
  EndUpdate();
  AnnounceDownload();

  const auto container = GetFrameContainerOf(this);
  for (IYKFrame* frame :
       std::initializer_list<IYKFrame*>{container, m_spCard, m_spThumbnail, m_spNameText}) {
    if (frame) frame->SetDraggable(TRUE);
  }
}

void CGroupPictureDownloadTaskCtrl::CreateFooter() {
  if (const auto separator = CreateElement<IYKImage>(this)) {
    separator->SetImagePath(MakeResPath(L"GroupShare\\group_progress_bg.ykt"));
    separator->SetPosition(0, kSeparatorTop);
    separator->SetSize(kWidth, 1);
  }
  const auto link = CreateElement<IYKLabel>(this);
  if (!link) return;
  link->SetFormat(DT_END_ELLIPSIS | DT_NOPREFIX);
  link->SetStyle(L"ContactTips_GrayLinkStatic");
  link->SetMaxLines(1);
  link->SetPosition(kLinkPosition.x, kLinkPosition.y);
  link->SetAutoHeight(TRUE);
  link->SetAutoWidth(TRUE);
  link->SetMaxWidth(kLinkMaxWidth);
  link->SetEllipsis(TRUE);
  link->SetText(LoadText(L"GroupFileShare_DownloadFrom"));
  m_events.Listen(link, YKEventId::LinkClick, this,
                  &CGroupPictureDownloadTaskCtrl::OnDownloadFromClick);
}

void CGroupPictureDownloadTaskCtrl::CreateCard() {
  m_spCard = CreateElement<IYKBox>(this);
  if (!m_spCard) return;
  m_spCard->SetName(L"group_share_ctrl");
  m_spCard->SetMouseEnabled(TRUE);
  m_spCard->SetPosition(0, 0);
  m_spCard->SetSize(kWidth, kCardHeight);
  m_spCard->SetAutoWidth(TRUE);
  m_spCard->SetArrangeChildren(TRUE);
  m_spCard->SetCursor(L"hand");
  CreateThumbnail();
  CreateNameText();

  m_messages.Listen(m_spCard);
  m_messages.AddHandler(m_spCard, YKMessageId::Click, this,
                        &CGroupPictureDownloadTaskCtrl::OnPictureClick);
}

// SetMsgData has usually made the element, to have a place for a thumbnail that is ready at once.
void CGroupPictureDownloadTaskCtrl::CreateThumbnail() {
  if (!m_spThumbnail) m_spThumbnail = NewElement<IYKImage>();
  if (!m_spThumbnail || FAILED(m_spThumbnail->Create(m_spCard, nullptr))) return;
  m_spThumbnail->SetAnchor(L"TOPLEFT");
  m_spThumbnail->SetSize(kThumbnailSize, kThumbnailSize);
  m_spThumbnail->SetDrawMode(ImageDrawMode::Stretch);
  m_spThumbnail->SetHidden(FALSE);
  m_spThumbnail->SetMouseEnabled(FALSE);
  m_spThumbnail->SetMargins({kPadding, kPadding, kPadding, kPadding});
  m_spThumbnail->SetMouseTransparent(TRUE);
}

void CGroupPictureDownloadTaskCtrl::CreateNameText() {
  m_spNameText = CreateElement<IYKLabel>(m_spCard);
  if (!m_spNameText) return;
  m_spNameText->SetAnchor(L"TOPRIGHT");
  m_spNameText->SetSize(kNameSize.cx, kNameSize.cy);
  m_spNameText->SetMargins({0, kPadding, kPadding, kPadding});
  m_spNameText->SetMouseEnabled(FALSE);
  m_spNameText->SetText(m_strFileName);
  m_spNameText->SetMouseTransparent(TRUE);
  m_spNameText->SetTextColor(kNameColor);
  m_spNameText->SetEllipsis(TRUE);
  m_spNameText->SetSingleLine(FALSE);
  m_spNameText->SetMaxLines(kNameLines);
}
