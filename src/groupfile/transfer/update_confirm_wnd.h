// Asks whether an upload shall go to the group's upgraded space, because its ordinary one is full.
#pragma once

#include "frame/hostsdk/ui/listeners.h"
#include "host/ui_elements.h"

class CUpdateConfirmWnd {
 public:
  // True when the user chose OK. Not while IsCreated; the caller keeps this object alive meanwhile.
  bool DoModal(IYKFrame* parent, bool hideUpdateLink);
  bool IsCreated() const { return m_window != nullptr; }
  void Close() { CloseWith(false); }

 private:
  void Create();
  void CloseWith(bool result);
  void OnOkClick() { CloseWith(true); }
  void OnCancelClick() { CloseWith(false); }
  void OnUpdateLinkClick();
  void OnWindowGone();

  CComPtr<IYKLinkButton> m_updateButton;
  CComPtr<IYKButton> m_okButton;
  CComPtr<IYKStandardWin> m_window;
  bool m_result = false;
  CYKMessageListenerHelper m_messages;
  CYKEventListenerHelper m_events;
};
