// Making and placing the card's elements.
#include "groupfile/controls/file/file_card.h"

namespace {

constexpr int kFillParent = -1;
// From top to bottom, the info area takes 0 to 63, the bar the single line at 63, and the link
// row, anchored at the bottom, 65 to 97.
constexpr int kCardWidth = 295;
constexpr int kCardHeight = 97;
constexpr int kInfoHeight = 63;
constexpr int kLinkRowHeight = 32;
constexpr int kIconSide = 40;
constexpr int kBadgeSide = 16;
constexpr int kBadgeOverlap = 12;
constexpr int kGrayTextWidth = 180;

constexpr POINT kIconAt = {10, 10};
constexpr POINT kNameAt = {58, 10};
constexpr POINT kStateAt = {58, 35};
constexpr POINT kFromLinkAt = {10, 73};

constexpr RECT kLinkRowMargins = {0, 0, 8, 0};
constexpr RECT kLinkMargins = {8, 0, 0, 0};
constexpr RECT kMoreButtonMargins = {10, 0, 0, 0};

// DT_NOPREFIX draws an ampersand in a text as it is, instead of underlining the next character.
constexpr UINT kPlainLine = DT_END_ELLIPSIS | DT_NOPREFIX;

CComPtr<IYKFont> LoadFont(LPCWSTR id) {
  auto font = NewElement<IYKFont>();
  if (font) font->SetStyle(id);
  return font;
}

void SizeByContent(IYKFrame* element) {
  // Takes no null, unlike the helpers in element_access; callers test the element first.
  element->SetAutoWidth(TRUE);
  element->SetAutoHeight(TRUE);
}

void SetUpFrame(IYKControl* ctrl) {
  ctrl->SetMouseEnabled(TRUE);
  SizeByContent(ctrl);
  ctrl->SetMargins({});
  ctrl->SetPosition(0, 0);
  ctrl->SetSize(kCardWidth, kCardHeight);
  ctrl->SetBackground(LoadTexture(L"sysres:RichObj\\richframe_bkg_no_spliter.ykt"));
}

CComPtr<IYKControl> MakeInfoArea(IYKElement* parent) {
  auto area = CreateElement<IYKControl>(parent);
  if (!area) return nullptr;
  area->SetName(L"file_info_area");
  area->SetPosition(0, 0);
  area->SetSize(kCardWidth, kInfoHeight);
  area->SetMouseEnabled(TRUE);
  return area;
}

CComPtr<IYKImage> MakeClickableImage(IYKElement* parent, LPCWSTR path) {
  auto image = CreateElement<IYKImage>(parent);
  if (!image) return nullptr;
  image->SetDrawMode(ImageDrawMode::Stretch);
  image->SetMouseEnabled(TRUE);
  image->SetImagePath(path);
  return image;
}

CComPtr<IYKImage> MakeIcon(IYKElement* parent, LPCWSTR path) {
  auto icon = MakeClickableImage(parent, path);
  if (!icon) return nullptr;
  icon->SetPosition(kIconAt.x, kIconAt.y);
  icon->SetSize(kIconSide, kIconSide);
  // Comes last, after path, position and size are set.
  icon->Update();
  return icon;
}

// Over the icon's bottom right corner.
CComPtr<IYKImage> MakeBadge(IYKElement* parent, IYKFrame* icon) {
  auto badge = CreateElement<IYKImage>(parent);
  if (!badge) return nullptr;
  RECT iconRect = {};
  if (icon) icon->GetRect(&iconRect);
  // The icon spans 10 to 50 both ways, so the badge spans 38 to 54. The icon's rectangle is
  // relative to the info area and the badge is a child of the control; the two agree only because
  // the info area sits at 0, 0. Without an icon the badge lands at -12 to 4.
  const POINT at = {iconRect.right - kBadgeOverlap, iconRect.bottom - kBadgeOverlap};
  badge->SetRect({at.x, at.y, at.x + kBadgeSide, at.y + kBadgeSide});
  badge->SetDrawMode(ImageDrawMode::Stretch);
  // The badge takes the mouse itself, since IsInFileArea counts it as part of the file.
  badge->SetMouseTransparent(FALSE);
  badge->SetHidden(TRUE);
  return badge;
}

CComPtr<IYKLabel> MakeNameText(IYKElement* parent) {
  auto label = CreateElement<IYKLabel>(parent);
  if (!label) return nullptr;
  // No text or width limit is set here; ShowName supplies both, and measures the label to decide
  // on the cut.
  label->SetFont(LoadFont(L"com.quorvex.filetransfer:TitleFont16"));
  label->SetPosition(kNameAt.x, kNameAt.y);
  label->SetMaxLines(1);
  SizeByContent(label);
  return label;
}

CComPtr<IYKLabel> MakeGrayText(IYKElement* parent, LPCWSTR style, UINT format, LPCWSTR text) {
  auto label = CreateElement<IYKLabel>(parent);
  if (!label) return nullptr;
  label->SetStyle(style);
  label->SetFormat(format);
  label->SetMaxLines(1);
  SizeByContent(label);
  // Longer texts end in an ellipsis at the width limit set next.
  label->SetEllipsis(TRUE);
  label->SetMaxWidth(kGrayTextWidth);
  label->SetText(text);
  return label;
}

CComPtr<IYKLabel> MakeSizeText(IYKElement* parent, IYKFont* font, const CZQStringW& size) {
  // A size of "1.2 MB" is shown as "(1.2 MB)". The label gets no position here, because ShowName
  // places it after the name.
  auto label = MakeGrayText(parent, L"GrayStatic", DT_WORD_ELLIPSIS, L"(" + size + L")");
  // Set after the style that MakeGrayText applies, so that this font is the one that stays.
  if (label) label->SetFont(font);
  return label;
}

CComPtr<IYKLabel> MakeGrayLine(IYKElement* parent, LPCWSTR style, POINT at, LPCWSTR text) {
  auto label = MakeGrayText(parent, style, kPlainLine, text);
  if (label) label->SetPosition(at.x, at.y);
  return label;
}

CComPtr<IYKProgress> MakeBar(IYKElement* parent) {
  auto bar = CreateElement<IYKProgress>(parent);
  if (!bar) return nullptr;
  // Directly under the info area; a change of kInfoHeight moves both.
  bar->SetPosition(0, kInfoHeight);
  bar->SetSize(kCardWidth, 1);
  bar->SetBackground(LoadTexture(MakeResPath(L"\\GroupShare\\group_progress_bg.ykt")));
  bar->SetForeground(LoadTexture(MakeResPath(L"\\GroupShare\\group_progress_fg.ykt")));
  bar->SetValue(0);
  return bar;
}

CComPtr<IYKBox> MakeLinkRow(IYKElement* parent) {
  auto row = CreateElement<IYKBox>(parent);
  if (!row) return nullptr;
  row->SetName(L"group_share_ctrl");
  row->SetSize(kFillParent, kLinkRowHeight);
  row->SetAnchor(L"BOTTOMRIGHT");
  row->SetMargins(kLinkRowMargins);
  row->SetMouseEnabled(TRUE);
  row->SetAutoWidth(TRUE);
  // The row arranges its children, which is why the links get an anchor and margins but no
  // position.
  row->SetArrangeChildren(TRUE);
  return row;
}

void PlaceInLinkRow(IYKFrame* element, const RECT& margins) {
  element->SetAnchor(L"RIGHTCENTER");
  element->SetMargins(margins);
  element->SetCursor(L"hand");
  SizeByContent(element);
  // Nothing in the row is visible until the state of the file calls for it, for instance through
  // ShowLink.
  element->SetHidden(TRUE);
}

CComPtr<IYKLabel> MakeLink(IYKElement* row, IYKFont* font, LPCWSTR textKey = nullptr) {
  auto link = CreateElement<IYKLabel>(row);
  if (!link) return nullptr;
  link->SetStyle(L"NewLinkStatic");
  link->SetFont(font);
  link->SetFormat(kPlainLine);
  PlaceInLinkRow(link, kLinkMargins);
  // The main and the second link pass no key; their text depends on the state and is set later.
  if (textKey) link->SetText(LoadText(textKey));
  return link;
}

CComPtr<IYKImage> MakeMoreButton(IYKElement* row) {
  auto button = MakeClickableImage(row, MakeResPath(L"\\GroupShare\\group_submenu_bg.png"));
  if (!button) return nullptr;
  PlaceInLinkRow(button, kMoreButtonMargins);
  button->Update();
  return button;
}

}  // namespace

bool FileCard::Build(IYKControl* ctrl, const Content& content) {
  SetUpFrame(ctrl);
  m_spInfoArea = MakeInfoArea(ctrl);
  // The icon, the name and the size are children of the info area, so nothing more is made without
  // it. Other elements may fail one by one and stay null.
  if (!m_spInfoArea) return false;

  const auto smallFont = LoadFont(L"com.quorvex.filetransfer:TitleFont9");
  m_spIcon = MakeIcon(m_spInfoArea, content.iconPath);
  // Must follow the icon, whose rectangle decides where the badge goes.
  m_spStateBadge = MakeBadge(ctrl, m_spIcon);
  m_spNameText = MakeNameText(m_spInfoArea);
  m_spSizeText = MakeSizeText(m_spInfoArea, smallFont, content.sizeText);
  m_spProgress = MakeBar(ctrl);
  // A child of the control, not of the info area, though it lies within that area's bounds. Its
  // position holds for both as long as the area starts at 0, 0.
  m_spStateText = MakeGrayLine(ctrl, L"GrayStatic", kStateAt, L"");
  m_spDownloadFromLink = MakeGrayLine(ctrl, L"NewContactTips_GrayLinkStatic", kFromLinkAt,
                                      LoadText(L"GroupFileShare_DownloadFrom"));
  BuildLinks(ctrl, smallFont, content.withPreviewLink);
  // Has to come after all the info elements are made, since it marks the pointers that are set by
  // then.
  MarkInfoElements(ctrl);
  return true;
}

void FileCard::BuildLinks(IYKControl* ctrl, IYKFont* font, bool withPreviewLink) {
  const auto row = MakeLinkRow(ctrl);
  m_spOnlinePreviewLink = MakeLink(row, font, L"IDS_FTRC_ONLINE_PREVIEW");
  // Otherwise the pointer stays null, and ShowLink on it does nothing.
  if (withPreviewLink) m_spPreviewLink = MakeLink(row, font, L"GroupFileShare_Preview");
  m_spMainLink = MakeLink(row, font);
  m_spSecondLink = MakeLink(row, font);
  m_spForwardLink = MakeLink(row, font, L"GroupFileShare_Forward_File");
  m_spDocDiscussLink = MakeLink(row, font, L"IDS_FTRC_QuorvexDocs_Discuss");
  m_spOnlineEditLink = MakeLink(row, font, L"IDS_DOCIMPORT_ONLINE_EDIT");
  m_spMoreButton = MakeMoreButton(row);
}

void FileCard::MarkInfoElements(IYKControl* ctrl) const {
  // The container, the info elements and the badge are all marked, so that the file can be dragged
  // from any of them; the drag then reaches the control as a DragBegin message.
  if (const auto container = GetFrameContainerOf(ctrl)) container->SetDraggable(TRUE);
  for (IYKFrame* element : InfoElements()) {
    if (element) element->SetDraggable(TRUE);
  }
  if (m_spStateBadge) m_spStateBadge->SetDraggable(TRUE);
}
