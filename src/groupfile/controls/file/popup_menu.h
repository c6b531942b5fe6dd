// The group-file control's popup menu, with its one submenu. The control fills it and listens to
// the entries.
#pragma once

#include "frame/hostsdk/timer.h"
#include "host/ui_elements.h"

struct MenuItem {
  CZQStringW text;
  CZQStringW icon = {};
  Bag data = {};  // What the click's handler is given.
  bool inSubMenu = false;
  YKEventId clickEvent = YKEventId::MenuEntryClick;
};

class FilePopupMenu {
 public:
  ~FilePopupMenu() { Discard(); }

  // Starts an empty menu in the place of the last one.
  void Begin();
  // Null when the entry cannot be made.
  CComPtr<IYKMenuEntry> Add(const MenuItem& item) const;
  void Popup(POINT onScreen, IYKFrame* owner) const;

  bool IsOpen() const;
  // Closes the menu as soon as the pointer is neither over it nor over `button`.
  void WatchHover(IYKFrame* button);
  void Discard();

 private:
  static constexpr UINT kHoverTimerId = 1002;

  void AttachSubMenu() const;
  void NameAndSeparateEntries() const;
  void CheckMenuHover();

  CComPtr<IYKMenu> m_spPopupMenu;
  CComPtr<IYKMenu> m_spSubMenu;
  CComPtr<IYKFrame> m_spHoverButton;
  Timer m_hoverTimer{kHoverTimerId, this, &FilePopupMenu::CheckMenuHover};
};
