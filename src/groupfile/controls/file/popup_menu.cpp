/*
 * Builds, shows and closes a popup menu with one submenu. Begin makes both menus, Add fills them,
 * and Popup hangs the submenu on the main menu, names the entries, adds separators and shows the
 * result, so the calls must come in that order. WatchHover starts a timer whose check closes the
 * menu once the pointer has left; Begin erases that timer, so a watch has to be set after it.
 */
#include "groupfile/controls/file/popup_menu.h"

#include <set>

#include "groupfile/controls/file/element_access.h"

namespace {

constexpr UINT kHoverCheckMs = 200;
constexpr int kHoverSlack = 2;
constexpr wchar_t kMenuStyle[] = L"{E608D1DE-B926-4850-9971-F5D88BEE56CF}";

struct MenuId {
  std::wstring_view caption;
  LPCWSTR id;
};

// The host arranges the entries by these ids. It knows them only for its Chinese captions.
constexpr MenuId kMenuIds[] = {
    {L"打开", L"1"},        {L"打开文件夹", L"2"},
    {L"下载", L"3"},        {L"预览", L"4"},
    {L"复制", L"5"},        {L"转发", L"6"},
    {L"撤回", L"7"},        {L"发送到", L"8"},
    {L"发送到手机", L"9"},  {L"查看", L"10"},
    {L"存到Cirrum", L"11"}, {L"打开文件助手", L"12"},
    {L"在线预览", L"13"},   {L"在线编辑", L"14"},
    {L"另存为", L"17"},     {L"sep", L"20"},
    {L"sep1", L"21"},       {L"回复", L"22"},
    {L"sep2", L"29"},       {L"添加到我的收藏", L"30"},
    {L"多选", L"27"},       {L"删除", L"28"},
    {L"评论", L"31"},
};

// The order matters: the set in NameAndSeparateEntries sorts by it, and the lowest group present
// gets no separator.
enum class MenuGroup { General, SaveAs, Send, Open };

struct Separator {
  MenuGroup group;  // Set off from the groups before it.
  LPCWSTR name;
  LPCWSTR text;
};

constexpr Separator kSeparators[] = {
    {MenuGroup::SaveAs, L"29", L"sep"},
    {MenuGroup::Send, L"20", L"sep1"},
    {MenuGroup::Open, L"21", L"sep2"},
};

// A caption outside the table gives an empty id, which GroupOf then counts as General.
LPCWSTR IdOf(std::wstring_view caption) {
  const auto* row = std::ranges::find(kMenuIds, caption, &MenuId::caption);
  return row == std::end(kMenuIds) ? L"" : row->id;
}

MenuGroup GroupOf(std::wstring_view id) {
  if (id == L"1" || id == L"15" || id == L"2" || id == L"12") return MenuGroup::Open;
  if (id == L"8" || id == L"9" || id == L"30" || id == L"11") return MenuGroup::Send;
  return id == L"17" ? MenuGroup::SaveAs : MenuGroup::General;
}

// Zero for a null menu or a failed call, so callers can loop or test without checks of their own.
UINT EntryCountOf(IYKMenu* menu) {
  UINT count = 0;
  if (menu) menu->GetEntryCount(&count);
  return count;
}

bool IsPoppedUp(IYKMenu* menu) {
  BOOL valid = FALSE;
  return menu && SUCCEEDED(menu->IsValid(&valid)) && valid && IsVisible(menu);
}

// The slack bridges small gaps between button and menu. An element from x = 100 to 200 becomes 98
// to 202, and as PtInRect leaves out the right edge, 98 to 201 count as over it.
bool IsOver(IYKFrame* element, POINT pointer) {
  RECT rect = ScreenRectOf(element);
  InflateRect(&rect, kHoverSlack, kHoverSlack);
  return PtInRect(&rect, pointer);
}

}  // namespace

void FilePopupMenu::Begin() {
  Discard();
  m_spPopupMenu = CreateElement<IYKMenu>(nullptr);
  m_spSubMenu = CreateElement<IYKMenu>(nullptr);
}

// Returns null before anything is appended if the menu or the entry is missing. Text, icon and
// data are set first, so the entry is complete when it joins the menu.
CComPtr<IYKMenuEntry> FilePopupMenu::Add(const MenuItem& item) const {
  IYKMenu* menu = item.inSubMenu ? m_spSubMenu : m_spPopupMenu;
  CComPtr<IYKMenuEntry> entry;
  if (!menu || FAILED(menu->CreateEntry(entry.Put())) || !entry) return nullptr;
  entry->SetText(CZQBSTR(item.text).Get());
  if (!item.icon.IsEmpty()) entry->SetIcon(item.icon);
  if (item.data) entry->SetUserData(item.data);
  menu->AppendEntry(entry);
  return entry;
}

void FilePopupMenu::Popup(POINT onScreen, IYKFrame* owner) const {
  const CComPtr<IYKMenu> menu = m_spPopupMenu;
  if (!menu) return;
  // Goes before the naming, so that the entry holding the submenu gets an id and a group as well.
  AttachSubMenu();
  NameAndSeparateEntries();
  if (const auto style = NewElement<IYKMenuStyle>()) {
    style->SetStyle(kMenuStyle);
    menu->SetMenuStyle(style);
    if (m_spSubMenu) m_spSubMenu->SetMenuStyle(style);
  }
  menu->Popup(onScreen, owner);
}

void FilePopupMenu::AttachSubMenu() const {
  // An empty submenu gets no entry, as when the send entries were put straight into the main menu.
  if (EntryCountOf(m_spSubMenu) == 0) return;
  const auto entry = Add({LoadText(L"GroupFileShareDown_DownloadSave")});
  if (entry) entry->SetSubMenu(m_spSubMenu);
}

void FilePopupMenu::NameAndSeparateEntries() const {
  std::set<MenuGroup> groups;
  for (UINT i = 0, count = EntryCountOf(m_spPopupMenu); i < count; ++i) {
    CComPtr<IYKMenuEntry> entry;
    if (FAILED(m_spPopupMenu->GetEntry(i, entry.Put())) || !entry) continue;
    CZQBSTR caption;
    entry->GetText(caption.Put());
    const LPCWSTR id = IdOf(caption.View());
    entry->SetName(id);
    groups.insert(GroupOf(id));
  }
  // With General and Send present, Send alone gets a separator; with Send alone there is none, as
  // nothing stands before it. The separators are appended last and carry names of their own, by
  // which the host can place them.
  for (const Separator& separator : kSeparators) {
    if (!groups.contains(separator.group) || *groups.begin() == separator.group) continue;
    if (const auto entry = Add({separator.text})) {
      entry->SetName(separator.name);
      entry->SetSeparator(TRUE);
      entry->SetEnabled(TRUE);
    }
  }
}

bool FilePopupMenu::IsOpen() const { return IsPoppedUp(m_spPopupMenu); }

void FilePopupMenu::WatchHover(IYKFrame* button) {
  m_spHoverButton = button;
  m_hoverTimer.SetInterval(kHoverCheckMs);
}

// Runs on the hover timer. While the pointer is over the button, the menu or an open submenu, it
// returns and leaves the timer set. Otherwise it closes the menu if that is still open, and ends
// the watch.
void FilePopupMenu::CheckMenuHover() {
  if (IsOpen()) {
    POINT pointer = {};
    GetCursorPos(&pointer);
    if (IsOver(m_spHoverButton, pointer) || IsOver(m_spPopupMenu, pointer) ||
        (IsPoppedUp(m_spSubMenu) && IsOver(m_spSubMenu, pointer))) {
      return;
    }
    m_spPopupMenu->CloseWin(nullptr);
  }
  m_hoverTimer.Erase();
}

void FilePopupMenu::Discard() {
  m_hoverTimer.Erase();
  // The members are emptied before Close is called, so code that runs during the closing finds no
  // menu here, and a second Discard does nothing more.
  for (const auto& menu : {std::exchange(m_spPopupMenu, {}), std::exchange(m_spSubMenu, {})}) {
    if (menu) menu->Close();
  }
}
