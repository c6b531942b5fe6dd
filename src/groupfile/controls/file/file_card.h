// The elements of the group-file control: the file above, a progress bar, and a row of links.
#pragma once

#include <array>

#include "groupfile/controls/file/element_access.h"

void ShowLink(IYKLabel* link, LPCWSTR textKey);

enum class Badge { None, Success, Warning };

// The host may fail to make any of the elements. One that is null is skipped.
struct FileCard {
  struct Content {
    CZQStringW iconPath;
    CZQStringW sizeText;
    bool withPreviewLink;
  };

  // Every link starts hidden. False when not even the info area can be made.
  bool Build(IYKControl* ctrl, const Content& content);

  // A long name is cut in the middle. The size follows it.
  void ShowName(const CZQStringW& name) const;
  void ShowStateText(const CZQStringW& text) const;
  void ShowBadge(Badge badge) const;

  void StartBar() const;
  void MoveBar(int percent) const;
  void MarkBarFailed() const;
  void ResetBar() const;

  // What a click on opens the file.
  std::array<IYKFrame*, 5> InfoElements() const;
  // The same and the badge.
  bool IsInFileArea(IYKElement* element) const;
  void SetInfoCursor(LPCWSTR cursor) const;

  CComPtr<IYKControl> m_spInfoArea;
  CComPtr<IYKImage> m_spIcon;
  CComPtr<IYKImage> m_spStateBadge;
  CComPtr<IYKLabel> m_spNameText;
  CComPtr<IYKLabel> m_spSizeText;
  CComPtr<IYKProgress> m_spProgress;
  CComPtr<IYKLabel> m_spStateText;
  CComPtr<IYKLabel> m_spDownloadFromLink;
  CComPtr<IYKLabel> m_spOnlinePreviewLink;
  CComPtr<IYKLabel> m_spPreviewLink;  // Only for a file that the preview window can show.
  CComPtr<IYKLabel> m_spMainLink;
  CComPtr<IYKLabel> m_spSecondLink;
  CComPtr<IYKLabel> m_spForwardLink;
  CComPtr<IYKLabel> m_spDocDiscussLink;
  CComPtr<IYKLabel> m_spOnlineEditLink;
  CComPtr<IYKImage> m_spMoreButton;

 private:
  void BuildLinks(IYKControl* ctrl, IYKFont* font, bool withPreviewLink);
  void MarkInfoElements(IYKControl* ctrl) const;
};
