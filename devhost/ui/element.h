// One node of the UI framework's tree, as the host and the tests see it: what it shows, and what a
// user can do to it. The plug-in sees the same node through the interfaces in element_impl.h.
#pragma once

#include <map>
#include <vector>

#include "devhost/service.h"
#include "host/bag.h"
#include "host/ui.h"

namespace devhost {

class HOST_API Element : public CComObjectRoot {
 public:
  // The node behind an interface of the element or of its owner; null for any other object.
  static Element* From(IUnknown* object);

  const CZQStringW& Kind() const { return m_kind; }
  const CZQStringW& Name() const { return m_name; }
  const CZQStringW& Text() const { return m_text; }
  const RECT& Rect() const { return m_rect; }
  // A setting that only pixels would show, such as "image", "style" or "value".
  CZQStringW Property(std::string_view name) const;
  bool Hidden() const { return m_hidden; }
  bool Visible() const;
  bool Destroyed() const { return m_destroyed; }

  // A call at a position that the framework's interfaces leave unnamed, with its one argument.
  struct UnnamedCall {
    int position;
    const void* argument;
    bool operator==(const UnnamedCall&) const = default;
  };
  const std::vector<UnnamedCall>& UnnamedCalls() const { return m_unnamedCalls; }

  // What stands for the element: its custom control, if it has one.
  IYKElement* Owner() { return m_owner ? m_owner : Self(); }
  Element* Parent() const { return m_parent; }
  Element& Root() { return m_parent ? m_parent->Root() : *this; }
  std::vector<Element*> Children() const;
  std::vector<Element*> Descendants() const;  // Each before its own children.
  Element* Find(std::wstring_view name) const;
  Element* FindVisibleText(std::wstring_view text) const;
  // A line for each visible element that has a name or a text.
  CZQStringW Outline(int depth = 0) const;

  // What the user does. Each is false, and does nothing, where the user could not.
  bool Click();
  bool SendMouse(YKMessageId id, POINT point = {});
  bool PressKey(UINT virtualKey);

  // Delivers a message to the element's listeners and handler, then to each ancestor's.
  void Send(YKMessage& message);
  void Raise(YKEventId id, IZQData* data = nullptr);

  void Rename(const CZQStringW& name) { m_name = name; }
  HRESULT ShowText(const CZQStringW& text);
  HRESULT SetProperty(const std::string& name, const CZQStringW& value);
  HRESULT SetProperty(const std::string& name, int64_t value);
  HRESULT Hide(bool hidden);
  HRESULT Place(const RECT& rect);

 protected:
  explicit Element(const CZQStringW& kind) : m_kind(kind) {}
  ~Element() override;

  virtual IYKElement* Self() = 0;
  // What a click on this kind raises.
  virtual void OnClick();
  virtual void OnDestroy() {}

  void FinalRelease() override;
  HRESULT RecordUnnamed(int position, const void* argument);
  void Register(IYKElement* identity);
  void SetOwnerTo(IYKElement* owner);
  HRESULT Attach(Element* parent);
  void TearDown();
  RECT ScreenRect() const;

  CZQStringW m_name;
  CZQStringW m_text;
  RECT m_rect = {};
  bool m_hidden = false;
  bool m_enabled = true;
  Bag m_extraData;
  Bag m_userData;
  std::vector<CComPtr<IYKElementDestroyListener>> m_destroyListeners;
  std::vector<std::pair<YKEventId, CComPtr<IYKEventListener>>> m_eventListeners;
  std::vector<CComPtr<IYKMessageListener>> m_messageListeners;

 private:
  bool TakesInput() const { return Visible() && m_enabled; }
  void Detach();
  void Announce(YKMessageId id, LPARAM value = 0);

  const CZQStringW m_kind;
  std::map<std::string, CZQStringW, std::less<>> m_properties;
  bool m_destroyed = false;
  IYKElement* m_owner = nullptr;
  Element* m_parent = nullptr;
  std::vector<CComPtr<IYKElement>> m_children;  // Their owners.
  std::vector<UnnamedCall> m_unnamedCalls;
};

}  // namespace devhost
