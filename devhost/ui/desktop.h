// The UI framework as a whole: its kinds of element, its windows and popups, the screen's scale.
#pragma once

#include "devhost/core.h"
#include "devhost/libs/xml.h"
#include "devhost/ui/element.h"

namespace devhost {

class HOST_API Desktop : public Service<> {
 public:
  Desktop();
  ~Desktop() override;

  // `Kind` is constructed from its name, by which layouts also call it.
  template <class Kind>
  void OfferKind(const CZQStringW& name) {
    m_kinds[name] = __uuidof(typename Kind::Interface);
    The<Core>().OfferClass(m_kinds[name], [name] { return Make<Kind>(name)->KeepAlive(); });
  }

  // A new element of that kind, not created yet; null for an unknown kind.
  CComPtr<IYKElement> NewElement(const CZQStringW& kind) const;
  // Creates `element` under `parent`, and the layout's children under it.
  HRESULT Build(const XmlNode& layout, IYKElement* element, IYKElement* parent) const;

  // Windows without a parent and open menus, oldest first.
  std::vector<Element*> Windows() const;
  Element* FindWindowNamed(std::wstring_view name) const;
  // The newest menu that is open.
  Element* OpenMenu() const;
  // The user presses the window's close button. False when a listener kept it open.
  static bool RequestClose(Element& window);

  // Stands for the user while a window is modal. A window that it leaves open is then closed.
  std::function<void(Element& window)> onModal;

  int scalePercent = 100;
  bool scaleIgnored = false;

  void AddWindow(Element& window);
  void RemoveWindow(Element& window);
  void RunModal(Element& window);
  // A real, hidden window for a root element, made on first need.
  HWND HandleOf(const Element& root);

  void Stop() override;

 private:
  std::map<CZQStringW, CLSID> m_kinds;
  std::vector<CComPtr<IYKElement>> m_windows;
  std::map<const Element*, HWND> m_handles;
};

// Offers the kinds of ui_elements.h.
void OfferStandardKinds(Desktop& desktop);

}  // namespace devhost
