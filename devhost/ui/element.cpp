#include "devhost/ui/element.h"

#include <algorithm>
#include <unordered_map>

namespace devhost {
namespace {

// By the IYKElement of each element and of each owner.
std::unordered_map<IYKElement*, Element*> g_elements;

}  // namespace

Element::~Element() = default;

Element* Element::From(IUnknown* object) {
  const auto known = g_elements.find(Query<IYKElement>(object));
  return known == g_elements.end() ? nullptr : known->second;
}

CZQStringW Element::Property(std::string_view name) const {
  const auto property = m_properties.find(name);
  return property == m_properties.end() ? CZQStringW() : property->second;
}

bool Element::Visible() const {
  return !m_hidden && !m_destroyed && (!m_parent || m_parent->Visible());
}

std::vector<Element*> Element::Children() const {
  std::vector<Element*> children;
  for (const auto& child : m_children) children.push_back(From(child));
  return children;
}

std::vector<Element*> Element::Descendants() const {
  std::vector<Element*> all;
  for (Element* child : Children()) {
    all.push_back(child);
    std::ranges::copy(child->Descendants(), std::back_inserter(all));
  }
  return all;
}

Element* Element::Find(std::wstring_view name) const {
  for (Element* element : Descendants()) {
    if (element->m_name.View() == name) return element;
  }
  return nullptr;
}

Element* Element::FindVisibleText(std::wstring_view text) const {
  for (Element* element : Descendants()) {
    if (element->m_text.View() == text && element->Visible()) return element;
  }
  return nullptr;
}

CZQStringW Element::Outline(int depth) const {
  if (m_hidden) return {};
  CZQStringW lines;
  if (!m_name.IsEmpty() || !m_text.IsEmpty()) {
    lines = CZQStringW::Format(L"%s%s %s \"%s\"\n", std::wstring(depth++ * size_t{2}, L' '), m_kind,
                               m_name, m_text);
  }
  for (const Element* child : Children()) lines += child->Outline(depth);
  return lines;
}

bool Element::Click() {
  if (!TakesInput()) return false;
  const auto hold = KeepAlive();
  OnClick();
  return true;
}

void Element::OnClick() {
  for (const auto id : {YKEventId::Click, YKEventId::LinkClick, YKEventId::TipLinkClick}) Raise(id);
  SendMouse(YKMessageId::Click);
}

bool Element::SendMouse(YKMessageId id, POINT point) {
  if (!TakesInput()) return false;
  YKMouseMessage message{{id}, point};
  Send(message);
  return true;
}

bool Element::PressKey(UINT virtualKey) {
  if (!TakesInput()) return false;
  YKKeyMessage message{{YKMessageId::Key}, virtualKey};
  Send(message);
  return true;
}

void Element::Send(YKMessage& message) {
  const CComPtr<IYKElement> target = Owner();
  std::vector<CComPtr<IYKMessageListener>> told;
  for (CComPtr<IYKElement> owner = target; owner;) {
    const Element* node = From(owner);
    for (const auto& listener : std::vector(node->m_messageListeners)) {
      if (std::ranges::count(told, listener) > 0) continue;
      told.push_back(listener);
      listener->OnMessage(target, &message, 0, 0, 0, 0);
    }
    if (const auto handler = Query<IYKMessageHandler>(owner); handler && !node->m_destroyed) {
      handler->OnMessage(target, &message, 0, 0, 0);
    }
    owner = node->m_parent ? node->m_parent->Owner() : nullptr;
  }
}

void Element::Raise(YKEventId id, IZQData* data) {
  const CComPtr<IYKElement> source = Owner();
  for (const auto& [wanted, listener] : std::vector(m_eventListeners)) {
    if (wanted == id) listener->OnYKEvent(id, source, data);
  }
}

HRESULT Element::ShowText(const CZQStringW& text) {
  m_text = text;
  return S_OK;
}

HRESULT Element::SetProperty(const std::string& name, const CZQStringW& value) {
  m_properties[name] = value;
  return S_OK;
}

HRESULT Element::SetProperty(const std::string& name, int64_t value) {
  return SetProperty(name, std::to_wstring(value));
}

HRESULT Element::Hide(bool hidden) {
  if (std::exchange(m_hidden, hidden) != hidden) Announce(YKMessageId::HiddenChanged, hidden);
  return S_OK;
}

HRESULT Element::Place(const RECT& rect) {
  const RECT old = std::exchange(m_rect, rect);
  if (old.left != rect.left || old.top != rect.top) Announce(YKMessageId::Moved);
  if (old.right - old.left != rect.right - rect.left ||
      old.bottom - old.top != rect.bottom - rect.top) {
    Announce(YKMessageId::Resized);
  }
  return S_OK;
}

// Changes of state go only to those who listen to the element itself.
void Element::Announce(YKMessageId id, LPARAM value) {
  YKMessage message{id};
  const CComPtr<IYKElement> target = Owner();
  for (const auto& listener : std::vector(m_messageListeners)) {
    listener->OnMessage(target, &message, value, 0, 0, 0);
  }
}

void Element::FinalRelease() {
  TearDown();
  g_elements.erase(Self());
}

HRESULT Element::RecordUnnamed(int position, const void* argument) {
  m_unnamedCalls.push_back({position, argument});
  return S_OK;
}

void Element::Register(IYKElement* identity) { g_elements[identity] = this; }

void Element::SetOwnerTo(IYKElement* owner) {
  g_elements.erase(std::exchange(m_owner, owner));
  if (owner) Register(owner);
}

HRESULT Element::Attach(Element* parent) {
  if (m_destroyed || (parent && parent->m_destroyed)) return E_FAIL;
  if (!parent || parent == m_parent) return S_OK;
  const CComPtr<IYKElement> owner = Owner();
  Detach();
  m_parent = parent;
  parent->m_children.push_back(owner);
  return S_OK;
}

void Element::Detach() {
  if (Element* parent = std::exchange(m_parent, nullptr)) {
    std::erase_if(parent->m_children, [this](const auto& child) { return child == Owner(); });
  }
}

void Element::TearDown() {
  if (std::exchange(m_destroyed, true)) return;
  const CComPtr<IYKElement> owner = Owner();
  Raise(YKEventId::Destroyed);
  for (const auto& listener : std::exchange(m_destroyListeners, {})) {
    listener->OnYKElementDestroy(owner);
  }
  for (const auto& child : std::exchange(m_children, {})) {
    child->Destroy();
    From(child)->m_parent = nullptr;
  }
  m_eventListeners.clear();
  m_messageListeners.clear();
  m_extraData = m_userData = {};
  Detach();
  OnDestroy();
}

RECT Element::ScreenRect() const {
  RECT rect = m_rect;
  for (const Element* above = m_parent; above; above = above->m_parent) {
    OffsetRect(&rect, above->m_rect.left, above->m_rect.top);
  }
  return rect;
}

}  // namespace devhost
