/*
 * Changes what the card shows once its elements exist: name, state text, badge, progress bar and
 * cursor. It keeps no state besides the elements themselves, so the caller decides when each
 * change is due. InfoElements is the one list behind the hit test and the cursor, and its entries
 * may be null.
 */
#include "groupfile/controls/file/file_card.h"

namespace {

constexpr int kNameWidthLimit = 255;
constexpr int kCutNameWidth = 155;
constexpr int kKeptNameEnding = 6;
constexpr POINT kSizeTextOffset = {69, 12};

void FitName(IYKLabel* label, int widthLimit, const CZQStringW& keptEnding) {
  label->SetMaxWidth(widthLimit);
  label->SetKeepEnding(!keptEnding.IsEmpty());
  label->SetKeptSuffix(keptEnding);
}

}  // namespace

void ShowLink(IYKLabel* link, LPCWSTR textKey) {
  if (link) link->SetText(LoadText(textKey));
  SetShown(link, true);
}

void FileCard::ShowName(const CZQStringW& name) const {
  if (!m_spNameText) return;
  // Lifts the cut left by an earlier name, so that the new one is measured at its own width.
  FitName(m_spNameText, kNameWidthLimit, {});
  m_spNameText->SetText(name);
  const int width = std::min<int>(DesiredSizeOf(m_spNameText).cx, kCutNameWidth);
  // A name 120 wide stays whole and the size goes to x = 189. One 200 wide is cut to 155, keeps
  // its last six characters, and the size goes to x = 224.
  if (width == kCutNameWidth) FitName(m_spNameText, kCutNameWidth, name.Right(kKeptNameEnding));
  m_spNameText->SetTipText(name);
  if (m_spSizeText) m_spSizeText->SetPosition(width + kSizeTextOffset.x, kSizeTextOffset.y);
}

void FileCard::ShowStateText(const CZQStringW& text) const {
  if (m_spStateText) m_spStateText->SetText(text);
}

void FileCard::ShowBadge(Badge badge) const {
  if (m_spStateBadge && badge != Badge::None) {
    m_spStateBadge->SetTexture(LoadTexture(badge == Badge::Success
                                               ? L"sysres:RichObj\\richframe_ok.png"
                                               : L"sysres:RichObj\\richframe_warning.png"));
  }
  SetShown(m_spStateBadge, badge != Badge::None);
}

void FileCard::StartBar() const {
  if (!m_spProgress) return;
  // Puts back the normal texture, which MarkBarFailed may have replaced.
  m_spProgress->SetForeground(LoadTexture(MakeResPath(L"\\GroupShare\\group_progress_fg.ykt")));
  m_spProgress->SetMode(ProgressMode::Running);
  m_spProgress->SetValue(0);
}

void FileCard::MoveBar(int percent) const {
  if (m_spProgress) m_spProgress->SetValue(percent);
}

void FileCard::MarkBarFailed() const {
  if (!m_spProgress) return;
  m_spProgress->SetForeground(LoadTexture(MakeResPath(L"\\GroupShare\\group_progress_fg_err.ykt")));
}

void FileCard::ResetBar() const {
  MoveBar(0);
  if (m_spProgress) m_spProgress->SetMode(ProgressMode::Still);
}

std::array<IYKFrame*, 5> FileCard::InfoElements() const {
  return {m_spInfoArea, m_spNameText, m_spSizeText, m_spIcon, m_spStateText};
}

bool FileCard::IsInFileArea(IYKElement* element) const {
  // The null test comes first, because a null element would otherwise match a card element that
  // could not be made.
  return element && (element == m_spStateBadge || std::ranges::count(InfoElements(), element) > 0);
}

void FileCard::SetInfoCursor(LPCWSTR cursor) const {
  for (IYKFrame* element : InfoElements()) {
    if (element) element->SetCursor(cursor);
  }
}
