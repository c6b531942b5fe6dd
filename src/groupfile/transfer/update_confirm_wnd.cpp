/*
 * Shows a modal confirmation window and reports whether OK ended it. DoModal builds the window
 * when there is none and blocks in ShowModal; a button handler stores the answer in m_result and
 * closes the window. OnWindowGone then drops the listeners and element pointers, so the next
 * DoModal builds everything afresh.
 */
#include "groupfile/transfer/update_confirm_wnd.h"

#include "frame/hostsdk/ui/elements.h"
#include "host/browser.h"

bool CUpdateConfirmWnd::DoModal(IYKFrame* parent, bool hideUpdateLink) {
  if (!m_window) Create();
  const auto window = m_window;  // The member is gone before ShowModal returns.
  if (!window) return false;

  // Reset for each showing, so that a window that goes away without a click on OK counts as a
  // refusal.
  m_result = false;
  if (m_okButton) m_okButton->SetHidden(FALSE);
  if (m_updateButton) m_updateButton->SetHidden(hideUpdateLink);
  HWND owner = nullptr;
  if (parent) parent->GetHWND(&owner);
  window->ShowModal(owner, TRUE);
  return m_result;
}

void CUpdateConfirmWnd::Create() {
  m_window = CreateWindowByXtml(L"Stashbay.xml|GroupSpaceUpdateConfirm");
  if (!m_window) return;
  m_messages.Listen(m_window);
  m_messages.AddHandler(m_window, YKMessageId::WindowGone, this, &CUpdateConfirmWnd::OnWindowGone);

  m_updateButton = FindChildAs<IYKLinkButton>(m_window, L"UpdateBtn");
  const auto link = FindChildAs<IYKLink>(m_window, L"UpdateLink");
  if (m_updateButton && link) m_updateButton->AttachLink(link);
  m_events.Listen(m_updateButton, YKEventId::LinkButtonClick, this,
                  &CUpdateConfirmWnd::OnUpdateLinkClick);

  m_okButton = FindChildAs<IYKButton>(m_window, L"UpdateOkBtn");
  m_events.Listen(m_okButton, YKEventId::Click, this, &CUpdateConfirmWnd::OnOkClick);
  m_events.Listen(FindChildAs<IYKButton>(m_window, L"UpdateCancelBtn"), YKEventId::Click, this,
                  &CUpdateConfirmWnd::OnCancelClick);
}

void CUpdateConfirmWnd::CloseWith(bool result) {
  m_result = result;
  // The local reference holds the window through CloseWin, since OnWindowGone may release the
  // member during that call.
  if (const auto window = m_window) window->CloseWin(nullptr);
}

void CUpdateConfirmWnd::OnUpdateLinkClick() {
  Util::URL::OpenUrlInIM(LoadText(L"URL_Update_GroupSpace"), 0, L"");
}

void CUpdateConfirmWnd::OnWindowGone() {
  m_events.RemoveAll();
  m_messages.RemoveAll();
  m_updateButton.Reset();
  m_okButton.Reset();
  m_window.Reset();
}
