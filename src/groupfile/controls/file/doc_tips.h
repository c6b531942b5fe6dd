// The two tips that point at the online-edit link.
#pragma once

#include "frame/hostsdk/timer.h"
#include "frame/hostsdk/ui/listeners.h"
#include "groupfile/controls/file/scene_reports.h"
#include "host/ui_elements.h"

// Why the bubble suggests an online document.
enum class DocxTipKind { None = 0, Keyword = 1, SimilarName = 2 };

// No feature makes the bubble at present; without one, each of these does nothing.
class CDocxTipBubbleMgr {
 public:
  ~CDocxTipBubbleMgr() { Close(); }

  DocxTipKind Kind() const { return m_nKind; }
  void MoveTo(POINT point) const;
  HRESULT SetHidden(bool hide);
  void Close();

 private:
  DocxTipKind m_nKind = DocxTipKind::None;
  CComPtr<IYKFrame> m_spBubble;
  SceneThrottle m_scenes;
};

class DocTips {
 public:
  // The link, the rich edit that it is scrolled in, and the view that holds both.
  void Attach(IYKFrame* editLink, IYKFrame* richEdit, IYKFrame* hostView);

  // Shows the guide tip, once at most, if the host wants it for files with that suffix.
  void ShowGuideTips(const CZQStringW& suffix);
  void PositionGuideTip() const;
  void PositionDocxTipBubble();

  // Closes both tips for good.
  void CloseTips();
  // The same, with a report. Returns what the bubble had suggested.
  DocxTipKind OnLinkUsed();

 private:
  static constexpr UINT kGuideTipTimerId = 999;

  bool IsLinkShown() const;
  void ShowGuideTip(const CZQStringW& suffix);
  void CloseGuideTip();

  CComPtr<IYKFrame> m_spEditLink;
  CComPtr<IYKFrame> m_spRichEdit;
  CComPtr<IYKFrame> m_spHostView;

  bool m_bGuideTipShown = false;
  CComPtr<IYKImage> m_spGuideTip;
  CDocxTipBubbleMgr m_docxTipBubbleMgr;
  CYKEventListenerHelper m_guideTipEvents;
  Timer m_guideTipTimer{kGuideTipTimerId, this, &DocTips::CloseGuideTip};
};
