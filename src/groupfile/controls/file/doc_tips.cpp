/*
 * Makes, places and closes two tips under the online-edit link: an image in the rich edit's top
 * frame, and a bubble placed in the rich edit's own coordinates. Attach has to come first, because
 * without the link and the host view neither tip is shown. Positioning can run again and again,
 * and hides a tip whose link has scrolled out of view. The guide tip ends by its timer, by a click
 * on it or by CloseTips, and m_bGuideTipShown keeps it from being made again.
 */
#include "groupfile/controls/file/doc_tips.h"

#include "frame/hostsdk/fan_out.h"
#include "groupfile/controls/file/element_access.h"
#include "host/doc_import.h"

namespace {

constexpr UINT kGuideTipLifetimeMs = 15'000;
constexpr SIZE kGuideTipSize = {232, 55};
constexpr LONG kGuideTipArrowInset = 66;  // From its right edge.
constexpr int kFloatingLayer = 3;
constexpr int kTopmost = -1;
constexpr LONG kLinkOverhang = 4;  // So much of the link may be scrolled out at the bottom.

constexpr LONG kBubbleGap = 2;
constexpr LONG kBubbleHeight = 45;

bool ShouldShowGuideTip(const CZQStringW& suffix) {
  BOOL show = FALSE;
  FanOut(L"GetShowGuideTipFlag(CZQBSTR(Util::FS::GetFileSuffix(m_strFileName).MakeLower()),&bFlag)",
         &IDocFileImportExt::GetShowGuideTipFlag, CZQBSTR(suffix).Get(), &show);
  return show;
}

CComPtr<IYKImage> MakeGuideTip(IYKFrame* frame) {
  auto tip = CreateElement<IYKImage>(nullptr);
  if (!tip) return nullptr;
  tip->SetHidden(FALSE);
  tip->SetSize(kGuideTipSize.cx, kGuideTipSize.cy);
  frame->AddChild(tip, Bag::Create().Set("client", kFloatingLayer));
  tip->SetZOrder(kTopmost);
  return tip;
}

LONG HeightOf(IYKFrame* element) {
  const RECT rect = ScreenRectOf(element);
  return rect.bottom - rect.top;
}

// In the coordinates of `frame`.
POINT BottomCenterOf(IYKFrame* element, IYKFrame* frame) {
  const RECT rect = ScreenRectOf(element);
  return ToClientPoint(frame, {rect.left + (rect.right - rect.left) / 2, rect.bottom});
}

}  // namespace

void CDocxTipBubbleMgr::MoveTo(POINT point) const {
  if (m_spBubble) m_spBubble->SetPosition(point.x, point.y);
}

HRESULT CDocxTipBubbleMgr::SetHidden(bool hide) {
  if (!m_spBubble) return E_FAIL;
  // Reports only the change from hidden to shown, so repositioning a visible bubble adds no
  // report.
  if (!hide && !IsShown(m_spBubble)) {
    if (m_nKind == DocxTipKind::Keyword) m_scenes.ReportScene(DocScene::KeywordTipShown);
    if (m_nKind == DocxTipKind::SimilarName) m_scenes.ReportScene(DocScene::SimilarNameTipShown);
  }
  return m_spBubble->SetHidden(hide);
}

void CDocxTipBubbleMgr::Close() {
  // The member is emptied before the call, so anything that comes back here during Close finds no
  // bubble.
  if (const auto bubble = std::exchange(m_spBubble, {})) bubble->Close();
}

void DocTips::Attach(IYKFrame* editLink, IYKFrame* richEdit, IYKFrame* hostView) {
  m_spEditLink = editLink;
  m_spRichEdit = richEdit;
  m_spHostView = hostView;
}

bool DocTips::IsLinkShown() const { return IsShown(m_spEditLink) && IsShown(m_spHostView); }

void DocTips::ShowGuideTips(const CZQStringW& suffix) {
  ShowGuideTip(suffix);
  PositionGuideTip();
}

void DocTips::ShowGuideTip(const CZQStringW& suffix) {
  // The extensions are asked last, when nothing else stands against the tip.
  if (m_bGuideTipShown || !IsLinkShown() || !ShouldShowGuideTip(suffix)) return;
  const auto frame = TopFrameOf(m_spRichEdit);
  if (!frame) return;
  FanOut(L"OnCreateGuideTip()", &IDocFileImportExt::OnCreateGuideTip);
  m_spGuideTip = MakeGuideTip(frame);
  // The flag is still false here, so a later call tries again after a failure.
  if (!m_spGuideTip) return;
  m_guideTipEvents.Listen(m_spGuideTip, YKEventId::Click, this, &DocTips::CloseTips);
  m_guideTipTimer.SetTimeout(kGuideTipLifetimeMs);
  m_bGuideTipShown = true;
}

void DocTips::PositionGuideTip() const {
  const auto frame = m_spGuideTip ? TopFrameOf(m_spRichEdit) : nullptr;
  if (!frame) return;
  const LONG linkBottom = BottomCenterOf(m_spEditLink, m_spRichEdit).y;
  const bool inView =
      linkBottom >= HeightOf(m_spEditLink) && linkBottom - kLinkOverhang <= HeightOf(m_spRichEdit);
  const bool shown = inView && IsLinkShown();
  SetShown(m_spGuideTip, shown);
  if (!shown) return;

  // From here on the point is in the top frame's coordinates, as the tip is that frame's child.
  // With the arrow at 300 and an inset that stays 66 after unscaling, a tip 232 wide spans 134 to
  // 366.
  const POINT arrow = BottomCenterOf(m_spEditLink, frame);
  const LONG right = arrow.x + Util::YK::DPI::UnscaleLONG(kGuideTipArrowInset);
  const SIZE size = DesiredSizeOf(m_spGuideTip);
  m_spGuideTip->SetImagePath(MakeResPath(L"\\GroupShare\\doc_import_guide_tip_bkg_down.png"));
  m_spGuideTip->SetRect({right - size.cx, arrow.y, right, arrow.y + size.cy});
}

void DocTips::PositionDocxTipBubble() {
  if (m_docxTipBubbleMgr.Kind() == DocxTipKind::None || !m_spRichEdit) return;
  POINT at = BottomCenterOf(m_spEditLink, m_spRichEdit);
  at.y += kBubbleGap;
  if (IsLinkShown()) m_docxTipBubbleMgr.MoveTo(at);
  // Hidden unless it fits below the link: in a rich edit 400 high, a link bottom of 353 gives 355
  // + 45 = 400 and fits, while 354 does not.
  m_docxTipBubbleMgr.SetHidden(!IsLinkShown() || at.y + kBubbleHeight > HeightOf(m_spRichEdit));
}

DocxTipKind DocTips::OnLinkUsed() {
  FireReportScene(DocScene::EditLinkUsed);
  const DocxTipKind kind = m_docxTipBubbleMgr.Kind();
  if (kind == DocxTipKind::Keyword) FireReportScene(DocScene::KeywordTipFollowed);
  if (kind == DocxTipKind::SimilarName) FireReportScene(DocScene::SimilarNameTipFollowed);
  CloseTips();
  return kind;
}

void DocTips::CloseTips() {
  // Set even when no guide tip was ever made, so that a later ShowGuideTips makes none.
  m_bGuideTipShown = true;
  CloseGuideTip();
  m_docxTipBubbleMgr.Close();
}

void DocTips::CloseGuideTip() {
  // A second call finds null and stops here. The timer comes straight to this method and so leaves
  // the bubble open.
  const auto tip = std::exchange(m_spGuideTip, {});
  if (!tip) return;
  m_guideTipEvents.RemoveAll();
  m_guideTipTimer.Erase();
  tip->Close();
}
