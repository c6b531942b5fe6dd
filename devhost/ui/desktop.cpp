/*
 * Builds element trees from XML layouts, keeps the list of open windows and answers the Util::YK
 * calls from that state, without drawing anything. RawCreateYKElementByXtml looks up a layout, has
 * NewElement make the root and lets Build create and fill the tree node by node. The order of
 * m_windows matters, since OpenMenu and Stop work from its end.
 */
#include "devhost/ui/desktop.h"

#include <algorithm>
#include <ranges>

#include "devhost/libs/faults.h"
#include "devhost/libs/resources.h"

namespace devhost {
namespace {

LONG NumberIn(const XmlNode& layout, LPCWSTR attribute) {
  int32_t number = 0;
  Util::Convert::StringToInt(layout.Attribute(attribute), number);
  return number;
}

// "text" is a resource key. Attributes without a meaning here become properties.
void Apply(const XmlNode& layout, Element& element) {
  // Width and height are read here for the placement; the loop below also stores them as
  // properties, as they have no branch of their own.
  element.Place({0, 0, NumberIn(layout, L"width"), NumberIn(layout, L"height")});
  for (const auto& [attribute, value] : layout.attributes) {
    if (attribute == L"name") {
      element.Rename(value);
    } else if (attribute == L"text") {
      element.ShowText(Text(value));
    } else if (attribute == L"hidden") {
      // Just "1" hides the element; other values show it.
      element.Hide(value == L"1");
    } else {
      element.SetProperty(Util::Convert::Utf8FromWS(attribute), value);
    }
  }
}

}  // namespace

Desktop::Desktop() { OfferStandardKinds(*this); }

Desktop::~Desktop() {
  // Destroys the handles of roots that RemoveWindow has not dealt with.
  for (const auto& [root, handle] : m_handles) DestroyWindow(handle);
}

CComPtr<IYKElement> Desktop::NewElement(const CZQStringW& kind) const {
  CComPtr<IYKElement> element;
  if (m_kinds.contains(kind)) {
    Util::YK::CreateObject(m_kinds.at(kind), __uuidof(IYKElement), element.PutVoid());
  }
  return element;
}

HRESULT Desktop::Build(const XmlNode& layout, IYKElement* element, IYKElement* parent) const {
  Element* node = Element::From(element);
  if (!node) return E_INVALIDARG;
  // Created before its children, which need it as their parent. The first failure stops the
  // remaining children, but what has been built by then stays.
  HRESULT hr = element->Create(parent, nullptr);
  Apply(layout, *node);
  for (const XmlNode& child : layout.children) {
    if (SUCCEEDED(hr)) hr = Build(child, NewElement(child.name), element);
  }
  return hr;
}

std::vector<Element*> Desktop::Windows() const {
  std::vector<Element*> windows;
  for (const auto& window : m_windows) windows.push_back(Element::From(window));
  return windows;
}

Element* Desktop::FindWindowNamed(std::wstring_view name) const {
  for (Element* window : Windows()) {
    if (window->Name().View() == name) return window;
  }
  return nullptr;
}

Element* Desktop::OpenMenu() const {
  const auto windows = Windows();
  // Goes backwards, so of two open menus the one added later is found.
  for (Element* window : std::views::reverse(windows)) {
    if (window->Kind() == L"menu") return window;
  }
  return nullptr;
}

bool Desktop::RequestClose(Element& window) {
  const auto owner = Query<IYKFrame>(window.Owner());
  const Bag answer = Bag::Create();
  window.Raise(YKEventId::BeforeClose, answer);
  // A handler of BeforeClose can set "bCancelClose" in the bag. The window then stays open and the
  // result is false.
  return !answer.GetBool("bCancelClose") && SUCCEEDED(owner->CloseWin(nullptr));
}

void Desktop::AddWindow(Element& window) {
  // Adding a window again changes nothing, not even its place in the order.
  if (std::ranges::count(Windows(), &window) == 0) m_windows.emplace_back(window.Owner());
}

void Desktop::RemoveWindow(Element& window) {
  if (const auto handle = m_handles.extract(&window)) DestroyWindow(handle.mapped());
  // Keeps the window alive while the list lets go of its reference.
  const CComPtr<IYKElement> owner = window.Owner();
  std::erase(m_windows, owner);
}

void Desktop::RunModal(Element& window) {
  // The callback plays the user and runs to its end here; without one the window closes at once.
  // It may destroy the window, so the caller must hold a reference for the check that follows.
  if (const auto user = onModal) user(window);
  if (!window.Destroyed()) Query<IYKFrame>(window.Owner())->CloseWin(nullptr);
}

HWND Desktop::HandleOf(const Element& root) {
  // Made on first use and kept, so a root has the same handle until it is removed. If creation
  // fails, the null entry makes the next call try again.
  HWND& handle = m_handles[&root];
  if (!handle) {
    handle = CreateWindowExW(0, L"STATIC", root.Name(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             nullptr, nullptr);
  }
  return handle;
}

void Desktop::Stop() {
  onModal = nullptr;
  while (!m_windows.empty()) {
    const CComPtr<IYKElement> window = std::move(m_windows.back());
    // Taken off the list before Destroy, which may change the list itself. The local pointer holds
    // the window meanwhile.
    m_windows.pop_back();
    window->Destroy();
  }
}

}  // namespace devhost

using devhost::Desktop;
using devhost::Element;
using devhost::The;

HRESULT Util::YK::CreateObject(REFCLSID clsid, REFIID iid, void** object) {
  return The<devhost::Core>().QueryHostService(clsid, iid, object);
}

HRESULT Util::YK::RawCreateYKElementByXtml(LPCWSTR layout, IYKElement** element, IYKElement* parent,
                                           IZQCore* host, DWORD) {
  const CZQStringW prefix = CZQStringW(devhost::kPluginName) + L"xtml:";
  const CZQStringW reference = layout;
  // The layout must start with the plug-in's name and "xtml:"; the rest, such as "main", names the
  // resource.
  if (!element || !host || !reference.View().starts_with(prefix.View())) return E_INVALIDARG;
  const auto markup = devhost::Resources::Layout(reference.Mid(prefix.GetLength()));
  if (!markup || devhost::Fails("ui.layout")) return E_FAIL;

  // An element that the caller passes in is filled as it is. A new one belongs to the caller, even
  // if Build then fails.
  if (!*element) *element = The<Desktop>().NewElement(markup->name).Detach();
  return The<Desktop>().Build(*markup, *element, parent);
}

BOOL Util::YK::IsValidYKElement(IYKElement* element) {
  const Element* node = Element::From(element);
  return node && !node->Destroyed();
}

// Without pixels, a frame's picture is only a token for the frame.
HYKTEXTURE Util::YK::PrintFrame(IYKFrame* frame, DWORD, BOOL) {
  return reinterpret_cast<HYKTEXTURE>(Element::From(frame));
}

void Util::YK::ScreenPoint2ClientPoint(IYKFrame* frame, POINT& point) {
  // If the frame is null or has no rectangle, the point stays unchanged. With the frame at (100,
  // 50), the point (150, 90) becomes (50, 40).
  if (RECT rect; frame && SUCCEEDED(frame->GetScreenRect(&rect))) {
    point = {point.x - rect.left, point.y - rect.top};
  }
}

namespace Util::YK::DPI {

BOOL IsScaleIgnore() { return The<Desktop>().scaleIgnored; }

// Gives back the former setting, so that a caller can restore it.
BOOL SetScaleIgnore(BOOL ignore) { return std::exchange(The<Desktop>().scaleIgnored, ignore); }

// MulDiv rounds to the nearest number: at 150 percent, 100 becomes 67.
LONG UnscaleLONG(LONG value) { return MulDiv(value, 100, The<Desktop>().scalePercent); }

void UnscaleRECT(RECT& rect) {
  // Each edge is rounded by itself, so the width can differ from an unscaled width. At 150
  // percent, the edges 1 and 2 both become 1.
  for (LONG* edge : {&rect.left, &rect.top, &rect.right, &rect.bottom}) *edge = UnscaleLONG(*edge);
}

void ScaleSIZE(SIZE& size) {
  const int percent = The<Desktop>().scalePercent;
  // Rounding makes a round trip inexact: at 150 percent, 100 unscales to 67, which scales to 101.
  size = {MulDiv(size.cx, percent, 100), MulDiv(size.cy, percent, 100)};
}

void UnscaleSIZE(SIZE& size) { size = {UnscaleLONG(size.cx), UnscaleLONG(size.cy)}; }

// The points of this host's messages are in the framework's units already.
void HandleMessageScale(YKMessage*) {}

}  // namespace Util::YK::DPI
