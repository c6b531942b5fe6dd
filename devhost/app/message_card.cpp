/*
 * Reads a file message's control from its labels, progress bars and links, and clicks on it. No
 * reading is kept: each call looks the elements up again from the control, so two calls in a row
 * can differ while a transfer runs. Missing elements come back from the lookups as null, which the
 * readers turn into empty values and the actions into false.
 */
#include "devhost/app/message_card.h"

#include <algorithm>

#include "devhost/libs/resources.h"
#include "devhost/ui/desktop.h"

namespace devhost {
namespace {

constexpr wchar_t kInfoArea[] = L"file_info_area";
constexpr wchar_t kLinkRow[] = L"group_share_ctrl";
constexpr int kBarCells = 20;

std::vector<Element*> ChildrenOfKind(const Element* parent, LPCWSTR kind) {
  // A null parent has no children, so callers can pass on what a lookup returned without a check.
  std::vector<Element*> children = parent ? parent->Children() : std::vector<Element*>();
  std::erase_if(children, [kind](const Element* child) { return child->Kind() != kind; });
  return children;
}

// The card's texts have no names, so they are known by their order.
CZQStringW LabelText(const Element* parent, size_t index) {
  const auto labels = ChildrenOfKind(parent, L"label");
  return index < labels.size() ? labels[index]->Text() : CZQStringW();
}

CZQStringW DrawBar(int percent) {
  std::wstring cells(kBarCells, L'.');
  // Rounds down: 47 percent fills 47 * 20 / 100 = 9 of the 20 cells. The clamp keeps the fill
  // inside the string; the number printed beside it is not clamped.
  std::fill_n(cells.begin(), std::clamp(percent, 0, 100) * kBarCells / 100, L'#');
  return CZQStringW::Format(L"[%s] %d%%", cells, percent);
}

}  // namespace

// Keeps the owner and not the Element itself, so each later use has to go through Element::From
// again.
MessageCard::MessageCard(Element* control) : m_control(control ? control->Owner() : nullptr) {}

CZQStringW MessageCard::Name() const { return LabelText(Part(kInfoArea), 0); }

CZQStringW MessageCard::Size() const { return LabelText(Part(kInfoArea), 1); }

CZQStringW MessageCard::State() const {
  // The state is the first label directly under the control. On a card of another kind that could
  // be any text, so the info area must be there first.
  return IsShown() ? LabelText(Element::From(m_control), 0) : CZQStringW();
}

int MessageCard::Percent() const {
  int32_t percent = 0;
  // Hidden bars do not count. If several are visible the last one decides, and if none is the
  // result is 0.
  for (const Element* bar : ChildrenOfKind(Element::From(m_control), L"progress")) {
    if (bar->Visible()) Util::Convert::StringToInt(bar->Property("value"), percent);
  }
  return percent;
}

std::vector<CZQStringW> MessageCard::Links() const {
  std::vector<CZQStringW> texts;
  for (const Element* link : ChildrenOfKind(Part(kLinkRow), L"label")) {
    if (link->Visible()) texts.push_back(link->Text());
  }
  return texts;
}

CZQStringW MessageCard::Line() const {
  CZQStringW line = Name() + L" " + Size();
  // Empty parts are left out, and so is the bar at zero. At 50 percent it reads
  // [##########..........] 50%.
  if (Percent() > 0) line += L"  " + DrawBar(Percent());
  if (!State().IsEmpty()) line += L"  " + State();
  if (!Links().empty()) line += L" ";
  for (const CZQStringW& link : Links()) line += L" <" + link + L">";
  return line;
}

// The whole label must equal the key's text; a part of it is not enough.
bool MessageCard::Says(LPCWSTR stateKey) const { return State() == Text(stateKey); }

bool MessageCard::Offers(LPCWSTR linkKey) const { return Link(linkKey) != nullptr; }

bool MessageCard::Click(LPCWSTR linkKey) const {
  Element* link = Link(linkKey);
  return link && link->Click();
}

bool MessageCard::ChooseFromMenu(LPCWSTR entryKey) const {
  Element* file = Part(kInfoArea);
  // The right click has to come first, as the menu is then looked up as the desktop's open one.
  if (!file || !file->SendMouse(YKMessageId::ContextMenu)) return false;
  Element* menu = The<Desktop>().OpenMenu();
  if (!menu) return false;
  if (Element* entry = menu->FindVisibleText(Text(entryKey))) return entry->Click();
  // Without the entry the menu would stay open and could be found by a later call, so it is asked
  // to close.
  Desktop::RequestClose(*menu);
  return false;
}

Element* MessageCard::Part(LPCWSTR name) const {
  const Element* control = Element::From(m_control);
  return control ? control->Find(name) : nullptr;
}

Element* MessageCard::Link(LPCWSTR key) const {
  const Element* row = Part(kLinkRow);
  return row ? row->FindVisibleText(Text(key)) : nullptr;
}

MessageCard CardOf(const SharedFile& file) {
  The<Chats>().Open({file.groupUin, ChatType::Group});
  // A message that is not found gives a card that reads as empty.
  return MessageCard(The<Messages>().Find(file));
}

}  // namespace devhost
